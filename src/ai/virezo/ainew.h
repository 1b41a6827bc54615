/** @file ainew.h The second computer player: road-only companies. */
#ifndef AI_VIREZO_AINEW_H
#define AI_VIREZO_AINEW_H

#include "core/stdafx.h"

struct PlayerRecord;

/** One turn of the second computer player for company @p p, the acting company. */
void AiNew_CompanyStep(PlayerRecord *p);
/** Frees what the company's second-player record holds (its route finder); the record starts over. */
void AiNew_ReleaseCompany(PlayerRecord *p);

#endif /* AI_VIREZO_AINEW_H */
