/** @file economy.h The economy. */
#ifndef ECONOMY_ECONOMY_H
#define ECONOMY_ECONOMY_H

#include "core/stdafx.h"
#include "economy/subsidy.h"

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
/** All 49 base multipliers back to neutral; before the extension files are read. */
void RestoreDefaultPriceMultipliers();
void SetPriceBaseMultiplier(uint price, uint8 multiplier);

/** The loan limit, the rates and the economic cycle of the running game. */
struct EconomyState {
	int32 max_loan;           ///< a multiple of 50000 once inflation has run
	int32 max_loan_unrounded; ///< grows by the price inflation every month
	int32 fluct;              ///< months to the next change of the cycle; 0 or below during a slump
	uint8 interest_rate;      ///< percent a year
	uint8 price_inflation;    ///< percent a year
	uint8 payment_inflation;  ///< percent a year
};
extern EconomyState _economy;

/** Running prices and the economy state from the difficulty of the running game (one game random draw). */
void InitEconomyState();
/** Adds one month of inflation at the rate (percent × 54) to a value with its 16-bit fraction; saturates. */
void InflateValue(int32 *value, uint16 *fraction, uint rate);
/** The economy's monthly step: upkeep, the quarter's books, inflation, interest, the cycle and the subsidies. */
void RunEconomyMonthly();
/** The maximum loan of the running economy. */
int32 GetMaxLoan();
/** The running payment rate of each cargo slot and its fraction. */
extern int32 _delivery_rates[12];
extern uint16 _delivery_rate_fracs[12];

inline bool IsEconomyInRecession()
{
	return _economy.fluct <= 0;
}

/** Which of the economy's chunks the game being loaded brought (ECONOMY_CHUNK_* bits); cleared by the world reset. */
extern uint8 _economy_chunks_loaded;
enum EconomyChunkBits : uint8 {
	ECONOMY_CHUNK_PRICES = 1,
	ECONOMY_CHUNK_RATES = 2,
	ECONOMY_CHUNK_STATE = 4,
};
/** After a load: what a file without the economy's chunks lacks comes from its difficulty and its climate. */
void AfterLoadEconomy();

struct SlChunkDesc;
/** PRIC, CAPR, SUBS and ECMY. */
extern const SlChunkDesc _economy_chunk_handlers[4];

/** The ten parts of a company's performance rating, in the order the rating window lists them. */
enum ScorePart : uint {
	SCORE_VEHICLES = 0,
	SCORE_STATIONS = 1,
	SCORE_MIN_PROFIT = 2,
	SCORE_MIN_INCOME = 3,
	SCORE_MAX_INCOME = 4,
	SCORE_DELIVERED = 5,
	SCORE_CARGO = 6,
	SCORE_MONEY = 7,
	SCORE_LOAN = 8,
	SCORE_TOTAL = 9,
	NUM_SCORE_PARTS = 10,
};
/** What a rating part must reach for its full score, and that score. */
struct ScoreInfo {
	int32 needed;
	int32 score;
};
/** The nine rated parts (all but the total); their full scores add up to SCORE_MAX. */
extern const ScoreInfo _score_info[SCORE_TOTAL];
static constexpr int SCORE_MAX = 1000;
/** Each company's rating parts as last computed. */
extern int32 _score_part[8][NUM_SCORE_PARTS];

/** The company's value: its stations, vehicles and money less its loan; at least 1. */
int64 ComputeCompanyWorth(uint8 company);
/**
 * Computes the company's ten rating parts and returns its score (0-1000). With update the score and the value go into
 * history record 0, the mask of delivered cargo types starts again and the headquarters may grow.
 */
int EvaluateCompanyPerformance(uint8 company, bool update);
/** One quarter's step of a company's bankruptcy: in debt it goes a stage further, else it starts again. */
void AdvanceCompanyBankruptcy(uint8 company);
/** The acting company takes the company over: news, assets, the loan when bought through shares, the shareholders paid. */
void AcquireCompany(uint8 company);
/** Hands everything of company old to company new, or removes it all when new is 255. */
void TransferCompanyAssets(uint8 old_company, uint8 new_company);

struct GuiWindow;
struct GuiEvent;
struct NewsEntry;
/** The news about a company (the company in the string's bits 0-3, the kind in bits 4-7): the window and the ticker text. */
void DrawNewsBankrupcy(GuiWindow *w, GuiEvent *e);
uint16 GetNewsStringBankrupcy(const NewsEntry *item);

/** What delivering the pieces of a cargo over the distance after the days in transit earns; saturated to 32 bits. */
int32 ComputeDeliveryPayment(uint pieces, uint distance, uint days_in_transit, uint cargo);

struct Vehicle;
/**
 * Unloads and loads a vehicle (a train's whole consist) at the station of its loading order, pays for what it
 * delivered and sets its loading time. Bit 0 of the result: cargo was delivered; bit 1: the station's cargo changed.
 */
uint LoadUnloadVehicle(Vehicle *v, bool just_arrived);

/** Loading flags of a vehicle part. */
enum VehicleLoadingFlags : uint8 {
	VLF_LOADING_FINISHED = 0x01, ///< front only: nothing is left to do at this stop
	VLF_UNLOADING = 0x02,        ///< the part still has cargo to take off here
	VLF_PAID = 0x04,             ///< the part's cargo has been paid or credited at this stop
};

#endif /* ECONOMY_ECONOMY_H */
