/** @file vehicle_cmd.h Commands and lists that treat every vehicle kind alike: unit numbers, names, service intervals, clones, the
 * mass commands over a depot or a list, and the lists the vehicle list and depot windows show. */
#ifndef VEHICLE_VEHICLE_CMD_H
#define VEHICLE_VEHICLE_CMD_H

#include "core/command.h"

#include <vector>

struct Depot;
struct Vehicle;

/** List kinds of the vehicle lists (the window number's bits 8-10). */
static constexpr uint16 VLW_STANDARD = 0x000;
static constexpr uint16 VLW_SHARED_ORDERS = 0x100;
static constexpr uint16 VLW_STATION_LIST = 0x200;
static constexpr uint16 VLW_DEPOT_LIST = 0x300;
static constexpr uint16 VLW_MASK = 0x700;

/** Whether the type is one of the four kinds a company owns (VEH_Train .. VEH_Aircraft). */
inline bool IsCompanyVehicleType(uint type)
{
	return type >= 0x10 && type <= 0x13;
}

/** The highest unit number a company may give vehicles of the type. */
uint GetMaxUnitNumber(uint8 type);
/**
 * The unit number a bought vehicle gets: none (0) when p2 bit 0 asks for a part without one, else the first free one.
 * False when every number is taken or the order pool has no room for one more order.
 */
bool PickUnitNumberForPurchase(uint8 type, uint32 p2, uint16 *unit);

/**
 * The purchase of a one-part vehicle (road vehicle, ship) in the depot at the tile: a unit number (p2 as for
 * PickUnitNumberForPurchase) and a slot, failing with "too many vehicles" when either is out. Executed, *bought is the
 * new vehicle, stopped and hidden in the depot with what every bought vehicle starts with; the kind fills in the rest.
 * Otherwise *bought is null and nothing stays claimed. Returns the error or the cost.
 */
CommandResult ClaimBoughtVehicle(uint8 type, uint engine, TileIndex tile, uint32 flags, uint32 p2, CommandResult cost, Vehicle **bought);
/** A bought vehicle is counted for its company and shown in its depot, its kind's lists (list_class), the company and
 * renewal windows. */
void FinishVehiclePurchase(const Vehicle *v, uint8 list_class);

/** What a refit of a one-vehicle kind to the cargo costs: nothing for the same cargo or a computer company. */
CommandResult GetVehicleRefitCost(const Vehicle *v, uint8 cargo);
/** A refit's last step, after the kind set the loads and capacities: the cargo and its subtype (p2 bits 8-15) taken,
 * and the details, the depot and the kind's lists (list_class) redrawn. */
void FinishVehicleRefit(Vehicle *v, uint8 cargo, uint32 p2, uint8 list_class);

/** The service interval p2 kept within its limits (percent or days by the setting). */
uint32 ClampServiceInterval(uint32 interval);

/**
 * The chain heads a vehicle list shows: the company list of the type and owner (VLW_STANDARD), the vehicles sharing
 * the order list whose first order is `order` (VLW_SHARED_ORDERS), those with orders to the station or the depot.
 * Returns the count; an unknown kind gives an empty list.
 */
uint GenerateVehicleSortList(std::vector<Vehicle *> *list, uint8 type, Owner owner, uint16 station, uint16 order, uint16 depot,
                             uint16 list_kind);
/** The vehicles of the type standing in the depot at the tile: engines (and every other kind), and trains' free wagons. */
void BuildDepotVehicleList(uint8 type, TileIndex tile, std::vector<Vehicle *> *engines, std::vector<Vehicle *> *wagons);

/** The depot command of the type for every vehicle of the list; reached through the send-to-depot commands' p2 bit 1. */
CommandResult SendVehicleListToDepot(uint8 type, uint32 flags, bool service_only, Owner owner, uint16 list_kind, uint16 id);

/** The vehicle p1 names when it is of the type and the acting company owns it; else null. */
Vehicle *GetOwnVehicleOfType(uint32 p1, uint8 type);

/** What tells the halt, sale and depot commands of the one-part kinds (road vehicles, ships) apart. */
struct SinglePartKind {
	uint8 type;
	uint8 list_class;       ///< window class of the kind's vehicle lists
	bool halt_redraws_list; ///< whether a start or stop redraws those lists as well
	uint16 waiting_news;    ///< the "is waiting in depot" news a start or stop withdraws
	uint16 must_be_stopped; ///< error of a sale away from a depot or still running
	uint16 no_depot;        ///< error of a send-to-depot with no depot found
	bool (*in_depot)(const Vehicle *v);
	bool (*stopped_in_depot)(const Vehicle *v);
	const Depot *(*nearest_depot)(const Vehicle *v);
	void (*release)(Vehicle *v); ///< lets go of what the vehicle holds (a road stop slot) before it leaves; null for nothing
};

CommandResult HaltResumeSinglePartVehicle(const SinglePartKind &kind, uint32 flags, uint32 p1);
CommandResult SellOffSinglePartVehicle(const SinglePartKind &kind, uint32 flags, uint32 p1);
/** p2 bit 0 services only, bit 1 sends the whole list (bits 8-10 its kind), bit 2 never cancels a depot order already set. */
CommandResult HeadSinglePartVehicleToDepot(const SinglePartKind &kind, uint32 flags, uint32 p1, uint32 p2);

/** Whether a loading vehicle should wait for more cargo. */
bool ShouldKeepLoading(const Vehicle *v);

/** The palette sprite word of an engine in a company's livery; parent is the consist's engine (0xFFFF none), cargo 255 the default. */
uint32 ChooseEnginePalette(uint engine, Owner company, uint parent, uint cargo);
uint32 GetEngineColourPalette(uint engine, Owner company);

CommandProc CmdSetServiceInterval;
CommandProc CmdSetVehicleName;
CommandProc CmdDuplicateVehicle;
CommandProc CmdHaltResumeMany;
CommandProc CmdSellOffDepotContents;

#endif /* VEHICLE_VEHICLE_CMD_H */
