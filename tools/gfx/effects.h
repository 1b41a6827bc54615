/** @file effects.h Smoke, sparks, explosions and bubbles; signals and overhead-wire pylons. */
#ifndef TOOLS_GFX_EFFECTS_H
#define TOOLS_GFX_EFFECTS_H

#include "canvas.h"

namespace gfxgen {

enum EffectKind { EK_SMOKE, EK_DIESEL, EK_STEAM, EK_SPARK, EK_CHIMNEY, EK_EXPLOSION_LARGE, EK_EXPLOSION_SMALL, EK_BREAKDOWN, EK_BUBBLE };

/** Frame @p frame of @p frames of an effect, centred on its origin. */
Sprite MakeEffect(EffectKind kind, unsigned frame, unsigned frames);
/**
 * A signal for trains heading in @p image / 2 (0 NE, 1 SW, 2 SE, 3 NW, 4 W, 5 E, 6 N, 7 S), red or green, standing
 * on its origin. @p semaphore draws an arm instead of a lamp; @p type 0-3 plain, entry, exit, combo.
 */
Sprite MakeSignal(unsigned image, bool green, bool semaphore, unsigned type);

} // namespace gfxgen

#endif /* TOOLS_GFX_EFFECTS_H */
