/** @file economy.cpp The economy. */
#include "economy/economy.h"

// Stand-in: hands a company's property to another or removes it (255); sets up prices and loans.
void TransferCompanyAssets(uint8, uint8) {}
void InitEconomyState() {}
