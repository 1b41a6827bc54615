/** @file default.h The default computer player: the entry the frame calls each turn. */
#ifndef AI_DEFAULT_DEFAULT_H
#define AI_DEFAULT_DEFAULT_H

#include "core/stdafx.h"

struct PlayerRecord;
struct AiBuildRecord;

/** One turn of the default computer player for company @p p, the acting company. */
void AiDefault_CompanyStep(PlayerRecord *p);

/**
 * Whether a build record read from a savegame fits the block tables of its route's kind
 * (@p kind: 1 rail, 2 road, 4 air): its block exists and its links name records in use.
 */
bool AiDefault_IsValidBuildRecord(uint8 kind, const AiBuildRecord &b, uint8 build_count);

#endif /* AI_DEFAULT_DEFAULT_H */
