/** @file command_table.cpp The 120 slots of the command table: the handler and table flags of every command id. */
#include "core/command.h"

#include "core/landscape.h"
#include "core/player.h"
#include "core/settings.h"

/* Handlers of the other modules; each is defined where its subsystem lives. */
CommandProc CmdLayRailLine;
// CommandProc is a function type, so each of these lines declares a complete function. A
// definition with different parameter types would count as another overload, and the table's
// reference would fail at link time. The order is tile, flags, p1, p2, whereas ExecuteCommand
// takes tile, p1, p2, flags; the last three are all uint32, so the compiler does not notice a
// swap.
CommandProc CmdLiftRailLine;
CommandProc CmdLayRailPiece;
CommandProc CmdLiftRailPiece;
// The declarations follow the order of the ids, but CmdDemolishTile, id 4, is left out here
// because an included header has to supply it.
CommandProc CmdConstructBridge;
CommandProc CmdConstructRailStation;
CommandProc CmdConstructRailDepot;
CommandProc CmdPlaceSignal;
CommandProc CmdClearSignal;
CommandProc CmdReshapeLand;
CommandProc CmdBuyLand;
CommandProc CmdSellLand;
CommandProc CmdConstructTunnel;
CommandProc CmdShrinkRailStation;
// Its slot is marked CMDTF_OPEN_COST, so DoCommandP neither checks the test price against the
// company's money nor requires both runs to cost the same. The handler can report the amount it
// was short of in _extra_cash_needed. ExecuteCommand does not look at the mark and still checks
// the test price at the outermost level.
CommandProc CmdChangeRailType;
CommandProc CmdConstructWaypoint;
// The text of a naming command travels in _pending_command_text, as p1 and p2 are plain numbers.
// DoCommandP keeps it through both runs and clears it on the way out; a nested ExecuteCommand
// clears it too.
CommandProc CmdSetWaypointName;
CommandProc CmdDismantleWaypoint;
CommandProc CmdConstructRoadStop;
CommandProc CmdPaveRoadLine;
// Digging up road is open-cost for both the line and the piece, while paving is not: the paving
// handlers must return the same cost from test and execution, or the assertion in DoCommandP
// fires.
CommandProc CmdDigUpRoadLine;
CommandProc CmdPaveRoadPiece;
CommandProc CmdDigUpRoadPiece;
CommandProc CmdConstructRoadDepot;
CommandProc CmdConstructAirport;
CommandProc CmdConstructDock;
CommandProc CmdConstructShipDepot;
CommandProc CmdConstructBuoy;
CommandProc CmdPlantTreeArea;
CommandProc CmdBuyRailVeh;
CommandProc CmdMoveRailVehicle;
CommandProc CmdHaltResumeTrain;
CommandProc CmdSellOffRailVeh;
CommandProc CmdHeadTrainToDepot;
CommandProc CmdOverrideTrainSignal;
CommandProc CmdFlipTrainDirection;
CommandProc CmdModifyOrder;
CommandProc CmdAdvanceOrder;
CommandProc CmdDeleteOrder;
CommandProc CmdInsertOrder;
CommandProc CmdSetServiceInterval;
CommandProc CmdFoundIndustry;
CommandProc CmdConstructHeadquarters;
// Ids 49 to 52, the president's face, company colour and loan commands, come before this one in
// the table and are declared in the included headers.
CommandProc CmdTakeEnginePreview;
CommandProc CmdSetVehicleName;
CommandProc CmdSetEngineName;
CommandProc CmdSetStationName;
CommandProc CmdSellOffAircraft;
CommandProc CmdHaltResumeAircraft;
CommandProc CmdBuildAircraft;
CommandProc CmdHeadAircraftToHangar;
CommandProc CmdChangeAircraftCargo;
CommandProc CmdPutUpSign;
CommandProc CmdSetSignText;
CommandProc CmdBuyRoadVeh;
CommandProc CmdHaltResumeRoadVeh;
CommandProc CmdSellOffRoadVeh;
CommandProc CmdHeadRoadVehToDepot;
CommandProc CmdUTurnRoadVeh;
CommandProc CmdChangeRoadVehCargo;
CommandProc CmdAcquireShare;
CommandProc CmdDivestShare;
CommandProc CmdTakeOverCompany;
CommandProc CmdFoundTown;
CommandProc CmdSetTownName;
CommandProc CmdApplyTownAction;
CommandProc CmdSwitchDrivingSide;
CommandProc CmdHaltResumeShip;
CommandProc CmdSellOffShip;
CommandProc CmdBuyShip;
CommandProc CmdHeadShipToDepot;
CommandProc CmdChangeShipCargo;
CommandProc CmdSetOrderRefit;
CommandProc CmdCopyOrShareOrders;
CommandProc CmdDigCanal;
CommandProc CmdFlattenArea;
CommandProc CmdChangeTrainCargo;
CommandProc CmdReinstateOrderPosition;
CommandProc CmdConstructLock;
CommandProc CmdPlaceSignalLine;
CommandProc CmdClearSignalLine;
CommandProc CmdDuplicateVehicle;
CommandProc CmdHaltResumeMany;
CommandProc CmdSellOffDepotContents;
// This handler has the last id, 119. A new command needs an empty slot or a larger
// COMMAND_TABLE_SIZE, and CMDW_ID_MASK limits ids to 255.
CommandProc CmdRenewDepotContents;

// The position of a row is its command id; the numbers in the margin are comments, and nothing
// ties the rows to the CommandId enum at compile time. Empty slots therefore have to stay as null
// rows. Without row 19, CMD_CONSTRUCT_ROAD_STOP (21) would land on what is now row 22, a null
// handler, and building a stop would simply return false. Too many rows do not compile, but too
// few pass silently, leaving null handlers at the end.
CommandTableEntry _command_proc_table[COMMAND_TABLE_SIZE] = {
    /*   0 */ {CmdLayRailLine, 0},
    /*   1 */ {CmdLiftRailLine, 0},
    /*   2 */ {CmdLayRailPiece, 0},
    /*   3 */ {CmdLiftRailPiece, 0},
    /*   4 */ {CmdDemolishTile, 0},
    /*   5 */ {CmdConstructBridge, 0},
    /*   6 */ {CmdConstructRailStation, 0},
    /*   7 */ {CmdConstructRailDepot, 0},
    /*   8 */ {CmdPlaceSignal, 0},
    /*   9 */ {CmdClearSignal, 0},
    /*  10 */ {CmdReshapeLand, 0},
    /*  11 */ {CmdBuyLand, 0},
    /*  12 */ {CmdSellLand, 0},
    /*  13 */ {CmdConstructTunnel, 0},
    /*  14 */ {CmdShrinkRailStation, 0},
    /*  15 */ {CmdChangeRailType, CMDTF_OPEN_COST},
    /*  16 */ {CmdConstructWaypoint, 0},
    /*  17 */ {CmdSetWaypointName, 0},
    /*  18 */ {CmdDismantleWaypoint, 0},
    /*  19 */ {nullptr, 0},
    /*  20 */ {nullptr, 0},
    /*  21 */ {CmdConstructRoadStop, 0},
    /*  22 */ {nullptr, 0},
    /*  23 */ {CmdPaveRoadLine, 0},
    /*  24 */ {CmdDigUpRoadLine, CMDTF_OPEN_COST},
    /*  25 */ {CmdPaveRoadPiece, 0},
    /*  26 */ {CmdDigUpRoadPiece, CMDTF_OPEN_COST},
    /*  27 */ {CmdConstructRoadDepot, 0},
    /*  28 */ {nullptr, 0},
    /*  29 */ {CmdConstructAirport, 0},
    /*  30 */ {CmdConstructDock, 0},
    /*  31 */ {CmdConstructShipDepot, 0},
    /*  32 */ {CmdConstructBuoy, 0},
    /*  33 */ {CmdPlantTreeArea, 0},
    /*  34 */ {CmdBuyRailVeh, 0},
    /*  35 */ {CmdMoveRailVehicle, 0},
    /*  36 */ {CmdHaltResumeTrain, 0},
    /*  37 */ {nullptr, 0},
    /*  38 */ {CmdSellOffRailVeh, 0},
    /*  39 */ {CmdHeadTrainToDepot, 0},
    /*  40 */ {CmdOverrideTrainSignal, 0},
    /*  41 */ {CmdFlipTrainDirection, 0},
    /*  42 */ {CmdModifyOrder, 0},
    /*  43 */ {CmdAdvanceOrder, 0},
    /*  44 */ {CmdDeleteOrder, 0},
    /*  45 */ {CmdInsertOrder, 0},
    /*  46 */ {CmdSetServiceInterval, 0},
    /*  47 */ {CmdFoundIndustry, 0},
    /*  48 */ {CmdConstructHeadquarters, 0},
    /*  49 */ {CmdChoosePresidentFace, 0},
    /*  50 */ {CmdChooseCompanyColour, 0},
    /*  51 */ {CmdBorrowMoney, 0},
    /*  52 */ {CmdRepayLoan, 0},
    /*  53 */ {CmdTakeEnginePreview, 0},
    /*  54 */ {CmdSetVehicleName, 0},
    /*  55 */ {CmdSetEngineName, 0},
    /*  56 */ {CmdSetCompanyName, 0},
    /*  57 */ {CmdSetPresidentName, 0},
    /*  58 */ {CmdSetStationName, 0},
    /*  59 */ {CmdSellOffAircraft, 0},
    /*  60 */ {CmdHaltResumeAircraft, 0},
    /*  61 */ {CmdBuildAircraft, 0},
    /*  62 */ {CmdHeadAircraftToHangar, 0},
    /*  63 */ {nullptr, 0},
    /*  64 */ {CmdChangeAircraftCargo, 0},
    /*  65 */ {CmdPutUpSign, 0},
    /*  66 */ {CmdSetSignText, 0},
    /*  67 */ {CmdBuyRoadVeh, 0},
    /*  68 */ {CmdHaltResumeRoadVeh, 0},
    /*  69 */ {CmdSellOffRoadVeh, 0},
    /*  70 */ {CmdHeadRoadVehToDepot, 0},
    /*  71 */ {CmdUTurnRoadVeh, 0},
    /*  72 */ {CmdChangeRoadVehCargo, 0},
    /*  73 */ {CmdPauseGame, CMDTF_GAME_WIDE},
    /*  74 */ {CmdAcquireShare, 0},
    /*  75 */ {CmdDivestShare, 0},
    /*  76 */ {CmdTakeOverCompany, 0},
    /*  77 */ {CmdFoundTown, CMDTF_WORLD_EDIT},
    /*  78 */ {nullptr, 0},
    /*  79 */ {nullptr, 0},
    /*  80 */ {CmdSetTownName, CMDTF_GAME_WIDE},
    /*  81 */ {CmdApplyTownAction, 0},
    /*  82 */ {CmdSwitchDrivingSide, CMDTF_GAME_WIDE},
    /*  83 */ {nullptr, 0},
    /*  84 */ {nullptr, 0},
    /*  85 */ {CmdSetDifficulty, CMDTF_GAME_WIDE},
    /*  86 */ {CmdHaltResumeShip, 0},
    /*  87 */ {CmdSellOffShip, 0},
    /*  88 */ {CmdBuyShip, 0},
    /*  89 */ {CmdHeadShipToDepot, 0},
    /*  90 */ {nullptr, 0},
    /*  91 */ {CmdChangeShipCargo, 0},
    /*  92 */ {nullptr, 0},
    /*  93 */ {nullptr, 0},
    /*  94 */ {nullptr, 0},
    /*  95 */ {nullptr, 0},
    /*  96 */ {nullptr, 0},
    /*  97 */ {nullptr, 0},
    /*  98 */ {CmdSetOrderRefit, 0},
    /*  99 */ {CmdCopyOrShareOrders, 0},
    /* 100 */ {CmdDemolishArea, CMDTF_OPEN_COST},
    /* 101 */ {nullptr, 0},
    /* 102 */ {CmdCheatAddMoney, CMDTF_WORLD_EDIT},
    /* 103 */ {CmdDigCanal, 0},
    /* 104 */ {CmdManageCompany, 0},
    /* 105 */ {CmdFlattenArea, CMDTF_OPEN_COST},
    /* 106 */ {CmdChangeTrainCargo, 0},
    /* 107 */ {CmdReinstateOrderPosition, 0},
    /* 108 */ {CmdConstructLock, 0},
    /* 109 */ {nullptr, 0},
    /* 110 */ {CmdPlaceSignalLine, 0},
    /* 111 */ {CmdClearSignalLine, 0},
    /* 112 */ {nullptr, 0},
    /* 113 */ {CmdTransferMoney, 0},
    /* 114 */ {CmdSetPatchValue, CMDTF_GAME_WIDE},
    /* 115 */ {CmdSetRenewOptions, 0},
    /* 116 */ {CmdDuplicateVehicle, 0},
    /* 117 */ {CmdHaltResumeMany, 0},
    /* 118 */ {CmdSellOffDepotContents, 0},
    /* 119 */ {CmdRenewDepotContents, CMDTF_OPEN_COST},
};
