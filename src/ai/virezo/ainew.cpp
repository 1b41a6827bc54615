/** @file ainew.cpp The second computer player. */
#include "ai/virezo/ainew.h"

#include "core/player.h"

// Stand-in: the second computer player takes no action yet.
void AiNew_CompanyStep(PlayerRecord *) {}

void AiNew_ReleaseCompany(PlayerRecord *p)
{
	p->ainew = AiNewState{};
}
