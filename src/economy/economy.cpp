/** @file economy.cpp The economy. */
#include "economy/economy.h"
#include "core/settings.h"
#include "core/command.h"

// Stand-in: hands a company's property to another or removes it (255); sets up prices and loans.
void TransferCompanyAssets(uint8, uint8) {}
void InitEconomyState() {}

// Stand-in: the maximum loan follows the difficulty until the economy state exists.
void RunEconomyMonthly() {}
int32 GetMaxLoan() { return _opt.diff.max_loan * 1000; }
int32 _delivery_rates[12];
uint16 _delivery_rate_fracs[12];

CommandResult CmdAcquireShare(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdDivestShare(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdTakeOverCompany(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
