/** @file economy.h The economy. */
#ifndef ECONOMY_ECONOMY_H
#define ECONOMY_ECONOMY_H

#include "core/stdafx.h"

// Stand-in: hands a company's property to another or removes it (255); sets up prices and loans.
void TransferCompanyAssets(uint8 old_company, uint8 new_company);
void InitEconomyState();

#endif /* ECONOMY_ECONOMY_H */
