/** @file default.cpp The default computer player. */
#include "ai/default/default.h"

#include "core/player.h"

// Stand-in: the default computer player takes no action yet.
void AiDefault_CompanyStep(PlayerRecord *) {}

// Stand-in: without the block tables only the links can be checked.
bool AiDefault_IsValidBuildRecord(uint8, const AiBuildRecord &b, uint8 build_count)
{
	if (b.rule == 0xFF) return true;
	if (b.link_a != 0xFF && (b.link_a >> 4) >= build_count) return false;
	return b.link_b == 0xFF || (b.link_b >> 4) < build_count;
}
