/** @file economy.h The economy. */
#ifndef ECONOMY_ECONOMY_H
#define ECONOMY_ECONOMY_H

#include "core/stdafx.h"

static constexpr uint NUM_PRICES = 49;

/** Numbers of the running prices the construction commands charge. */
enum PriceIndex : uint {
	PR_STATION_VALUE = 0,
	PR_BUILD_RAIL = 1,
	PR_BUILD_ROAD = 2,
	PR_BUILD_SIGNALS = 3,
	PR_BUILD_BRIDGE = 4,
	PR_BUILD_TRAIN_DEPOT = 5,
	PR_BUILD_ROAD_DEPOT = 6,
	PR_BUILD_SHIP_DEPOT = 7,
	PR_BUILD_TUNNEL = 8,
	PR_BUILD_TREES = 20,
	PR_BUILD_ROADVEH = 18, ///< base of road vehicle prices
	PR_BUILD_SHIP = 19,
	PR_TERRAFORM = 21, ///< one terraforming step, also one foundation
	PR_CLEAR_GRASS = 22,
	PR_CLEAR_ROUGH = 23,
	PR_CLEAR_ROCKS = 24,
	PR_CLEAR_FIELDS = 25,
	PR_CLEAR_TREES = 26,
	PR_REMOVE_RAIL = 27,
	PR_REMOVE_SIGNALS = 28,
	PR_REMOVE_BRIDGE = 29,
	PR_REMOVE_TRAIN_DEPOT = 30,
	PR_REMOVE_ROAD_DEPOT = 31,
	PR_CLEAR_SHIP_DEPOT = 32,
	PR_CLEAR_WATER = 34,
	PR_REMOVE_ROAD = 41,
	PR_RUNNING_ROADVEH = 46, ///< base of road vehicle running costs
	PR_RUNNING_SHIP = 47,
};

/** The running prices (money per unit of each action) and their 16-bit fractions. */
extern int32 _live_prices[NUM_PRICES];
extern uint16 _live_price_fracs[NUM_PRICES];
/** The base multiplier of each price, 8 neutral; extension files change them before a game starts. */
extern uint8 _price_multipliers[NUM_PRICES];
/** Computes the running prices from the base table, the difficulty of the running game and the multipliers. */
void ResetLivePrices();

// Stand-in: hands a company's property to another or removes it (255); sets up prices and loans.
void TransferCompanyAssets(uint8 old_company, uint8 new_company);
void InitEconomyState();

// Stand-in: the economy module's monthly step, loan limit and cargo payment rates.
// Stand-in: drops the subsidies awarded to routes from or to the station; no subsidies are awarded yet.
void CancelSubsidiesOfStation(uint16 station);
// Stand-in: drops the subsidy offers from or to the industry; no subsidies are offered yet.
void DropIndustrySubsidyOffers(uint16 industry);
void RunEconomyMonthly();
/** The maximum loan of the running economy. */
int32 GetMaxLoan();
/** The running payment rate of each cargo slot and its fraction. */
extern int32 _delivery_rates[12];
extern uint16 _delivery_rate_fracs[12];

// Stand-in: the economy's fluctuation counter; 0 or below is a recession.
extern int32 _economy_fluct;
inline bool IsEconomyInRecession()
{
	return _economy_fluct <= 0;
}

// Stand-in: the company's value (at least 1) and its performance score (0-1000); with store the score is kept and the
// headquarters grow with it.
int64 ComputeCompanyWorth(uint8 company);
int EvaluateCompanyPerformance(uint8 company, bool store);

struct GuiWindow;
struct GuiEvent;
struct NewsEntry;
// Stand-in: the news about a company (the company in the string's low 4 bits): the window shows the news frame and the
// company's name wrapped and centred at (215, 76); the one-line text is that name with its parameters set.
void DrawNewsBankrupcy(GuiWindow *w, GuiEvent *e);
uint16 GetNewsStringBankrupcy(const NewsEntry *item);
struct Vehicle;
/**
 * Unloads and loads a vehicle (a train's whole consist) at the station of its loading order and sets its loading
 * time. Bit 0 of the result: cargo was delivered; bit 1: the station's cargo changed.
 */
uint LoadUnloadVehicle(Vehicle *v, bool just_arrived);

#endif /* ECONOMY_ECONOMY_H */
