/** @file economy.h The economy. */
#ifndef ECONOMY_ECONOMY_H
#define ECONOMY_ECONOMY_H

#include "core/stdafx.h"

// Stand-in: hands a company's property to another or removes it (255); sets up prices and loans.
void TransferCompanyAssets(uint8 old_company, uint8 new_company);
void InitEconomyState();

// Stand-in: the economy module's monthly step, loan limit and cargo payment rates.
void RunEconomyMonthly();
/** The maximum loan of the running economy. */
int32 GetMaxLoan();
/** The running payment rate of each cargo slot and its fraction. */
extern int32 _delivery_rates[12];
extern uint16 _delivery_rate_fracs[12];

#endif /* ECONOMY_ECONOMY_H */
