/** @file train.h Trains: consists and their cached values, physics, commands, the daily procedure and movement over the track. */
#ifndef VEHICLE_TRAIN_H
#define VEHICLE_TRAIN_H

#include "core/command.h"
#include "vehicle/vehicle.h"
#include "world/track.h"

/** `rail_flags` bits of the movement code (the rest are in vehicle.h). */
static constexpr uint8 RAILF_REVERSE_PENDING = 0x01;
static constexpr uint8 RAILF_LOST = 0x20;

/** Counted parts a train may have: without and with the mammoth_trains setting. */
static constexpr int TRAIN_MAX_PARTS = 9;
static constexpr int TRAIN_MAX_PARTS_MAMMOTH = 100;
/** A crashed train loses one part every 32 ticks from this tick on. */
static constexpr uint16 TRAIN_BURN_REMOVE_TICKS = 4440;
/** Passes a train waits in a depot before it may leave. */
static constexpr uint16 TRAIN_DEPOT_WAIT = 36;

/* Consist. */
uint QueryArticulatedPartCount(uint engine);
void AttachArticulatedParts(Vehicle **parts);
Vehicle *UnlinkTrainPart(Vehicle *v, Vehicle *first);
Vehicle *InsertTrainPartAfter(Vehicle *v, Vehicle *after);
Vehicle *NormaliseTrainConsist(Vehicle *head);
void UpdateTrainWeights(Vehicle *head);
/** Whether a cargo slot is freight: everything but passengers and mail. */
bool IsFreightCargo(uint cargo);
/** How many times its real weight a ton of the cargo weighs on a train: the freight setting for freight, else 1. */
uint GetCargoWeightMultiplier(uint cargo);
int32 SumTrainRunningCost(const Vehicle *head);
bool IsRailTileUsableByTrain(const Vehicle *v, TileIndex tile);
void ConvertOldMultiheadToNew();
void PairMultiheadedEngines();
/** Whether a loaded train part may stand where it is: a track of one piece, a tunnel or a depot, and a known rail type. */
bool IsValidLoadedTrainPart(const Vehicle *v);

/* Physics and images. */
int ComputeRealisticAcceleration(Vehicle *head, bool braking);
void UpdateTrainAcceleration(Vehicle *head);
void UpdateTrainSpeedDisplay(Vehicle *head, uint16 speed);
void UpdateTrainImages(Vehicle *head);
void ReinitTrainPart(Vehicle *v);
void PlayTrainStartSound(const Vehicle *head);
uint8 UpdateTrainPartHeight(Vehicle *v, bool update_slope);
void DrawTrainEngineSprite(int x, int y, uint engine, uint32 palette);

/* Commands and the daily procedure. */
int CountStoppedTrainInDepot(const Vehicle *head);
bool IsTrainInDepot(const Vehicle *head);
struct TrainDepotSearch {
	int distance; ///< -1 when none was found
	TileIndex tile;
	bool reverse;
};
TrainDepotSearch FindClosestTrainDepot(Vehicle *head, uint max_distance);
void TrainDailyProcedure(Vehicle *v);

CommandProc CmdBuyRailVeh;
CommandProc CmdMoveRailVehicle;
CommandProc CmdSellOffRailVeh;
CommandProc CmdChangeTrainCargo;
CommandProc CmdHaltResumeTrain;
CommandProc CmdOverrideTrainSignal;
CommandProc CmdHeadTrainToDepot;
CommandProc CmdFlipTrainDirection;

/* Movement. */
void TrainFrontTick(Vehicle *head, bool second_pass);
void TrainController(Vehicle *v, bool update_image);
bool CheckTrainLineAhead(Vehicle *head);
void TurnTrainAround(Vehicle *head);
void ShiftPartsForReverse(Vehicle *head, bool before);
void UpdateSignalsAtTrainTile(TileIndex tile, DiagDirection d, Track track);
void ReleaseLevelCrossing(TileIndex tile);
void SetTrainCrashed(Vehicle *head);
uint SumTrainPassengers(const Vehicle *head);

#endif /* VEHICLE_TRAIN_H */
