/** @file misc_windows_table.h The credits of the about window and the tree planting buttons. */
#ifndef WINDOW_MISC_WINDOWS_TABLE_H
#define WINDOW_MISC_WINDOWS_TABLE_H

#include "core/stdafx.h"
#include "gfx/sprite_ids.h"

/** The credits, scrolled through the about window as raw text. */
static constexpr const char *_credits[42] = {
    "Corvane",
    "",
    "Game core and platform:",
    "  frame and tick loops, the tile map, commands,",
    "  companies, calendar, savegames and settings",
    "",
    "Presentation:",
    "  the renderer, sprites, fonts and strings,",
    "  windows, toolbars, news and sound",
    "",
    "Terrain and infrastructure:",
    "  land, trees, water, rail and signals,",
    "  roads, stations, tunnels and bridges",
    "",
    "Vehicles and orders:",
    "  trains, road vehicles, ships, aircraft,",
    "  airports, disasters and engine models",
    "",
    "Pathfinders:",
    "  the track follower and the A* search",
    "",
    "Towns, industries and the economy:",
    "  growth, production, prices and subsidies,",
    "  and the world generator",
    "",
    "Game windows:",
    "  construction, vehicles, stations, graphs",
    "",
    "Graphics extensions and computer players",
    "",
    "Graphics, sounds and music made by",
    "  the game's own generators",
    "",
    "Made by the Corvane developers",
    "",
    "Thanks to everyone who tested,",
    "  reported faults and sent ideas",
    "",
    "",
    "Have fun running your company!",
    "",
    "",
};

/** The line under the scrolling credits. */
static constexpr const char *_credits_footer = "Made by the Corvane developers";

/** Per climate the first tree type and how many there are. */
struct ClimateTrees {
	/* The first type serves two purposes: added to a button's position it gives both the type
	   number to plant and the index into _tree_buttons. The count is also the limit for clicks and
	   may not exceed the window's twelve tree buttons. */
	uint8 first, count;
};
/* The ranges follow one another without gaps: types 0 to 11, 12 to 19, 20 to 31 and 32 to 40.
   Their sum is 41, the size of _tree_buttons, so a new type shifts the ranges after it and needs a
   picture at the same index. */
static constexpr ClimateTrees _climate_trees[4] = {{0, 12}, {12, 8}, {20, 12}, {32, 9}};

/* Packs a sprite and an optional recolouring into one image value. A recolour of 0 stands for
   none, so sprite 0 can't be used as a recolouring. */
static constexpr SpriteImage TreeButton(SpriteID s, SpriteID recolour = 0)
{
	/* The three parts are joined with OR, so the sprite number must not reach into the flag or the
	   shifted bits. Type 33 combines sprite 1957 with recolouring 781 this way, while type 0 is
	   plain 1621. */
	return recolour == 0 ? s : s | SPRITE_RECOLOUR_FLAG | (recolour << SPRITE_REMAP_SHIFT);
}

/** The picture of each tree type on its planting button. */
static constexpr SpriteImage _tree_buttons[41] = {
    TreeButton(1621), TreeButton(1635),      TreeButton(1656),      TreeButton(1579),      TreeButton(1607),      TreeButton(1593),
    TreeButton(1614), TreeButton(1586),      TreeButton(1663),      TreeButton(1677),      TreeButton(1691),      TreeButton(1705),
    TreeButton(1711), TreeButton(1746),      TreeButton(1753),      TreeButton(1732),      TreeButton(1739),      TreeButton(1718),
    TreeButton(1725), TreeButton(1760),      TreeButton(1838),      TreeButton(1844),      TreeButton(1866),      TreeButton(1871),
    TreeButton(1899), TreeButton(1935),      TreeButton(1928),      TreeButton(1915),      TreeButton(1887),      TreeButton(1908),
    TreeButton(1824), TreeButton(1943),      TreeButton(1950),      TreeButton(1957, 781), TreeButton(1964, 779), TreeButton(1971),
    TreeButton(1978), TreeButton(1985, 779), TreeButton(1992, 776), TreeButton(1999, 778), TreeButton(2006, 779),
};

#endif /* WINDOW_MISC_WINDOWS_TABLE_H */
