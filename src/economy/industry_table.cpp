/** @file industry_table.cpp The 37 industry types with their layouts, and the tables of the 175 tile graphics. */
#include "economy/industry_table.h"

#include "table/strings.h"

#include "economy/industry.h"
#include "gfx/sprite_ids.h"

// The casts fix each field's width, so a graphic above 255 would wrap silently: 256 would turn
// into graphic 0. The highest graphic placed below is 174, which fits.
#define MK(dx, dy, gfx) {(int16)(dx), (int16)(dy), (uint8)(gfx)}
// Puts a marker in the graphic field instead of a building graphic. Only the oil rig uses it: its
// 3 by 2 buildings sit inside a 5 by 4 rectangle, so 20 - 6 = 14 ring entries surround them, at
// offsets from -1 to 3 in x and -1 to 2 in y.
#define W(dx, dy) MK(dx, dy, INDUSTRY_WATER_RING)
// Closes a layout. The layouts are reached through bare pointers that carry no length, so a reader
// has to stop at the dx of -128, and a layout without this entry would be read past its end. No
// real tile may use -128 as its dx; the real offsets here run from -1 to 3.
#define END {-128, 0, 0}

/* Coal mine: pit heads (0, turning 1), winding house 2, spoil 3, coal 4, loader 5, office 6. */
static const IndustryTileTable _tile_table_coal_mine_0[] = {
    MK(0, 0, 2), MK(1, 0, 0), MK(2, 0, 3), MK(0, 1, 6), MK(1, 1, 5), MK(2, 1, 4), MK(0, 2, 4), MK(1, 2, 3), END};
// The same eight tiles as the first layout, set out as a full 4 by 2 block. Graphic 1 is in none
// of the four coal mine layouts: they place the pit head as 0.
static const IndustryTileTable _tile_table_coal_mine_1[] = {
    MK(0, 0, 6), MK(1, 0, 2), MK(2, 0, 0), MK(3, 0, 5), MK(0, 1, 3), MK(1, 1, 4), MK(2, 1, 4), MK(3, 1, 3), END};
// Two wide and four deep, again with eight tiles, so the mine can also fit a narrow strip running
// along y.
static const IndustryTileTable _tile_table_coal_mine_2[] = {
    MK(0, 0, 0), MK(1, 0, 2), MK(0, 1, 5), MK(1, 1, 6), MK(0, 2, 4), MK(1, 2, 3), MK(0, 3, 3), MK(1, 3, 4), END};
// The smallest coal mine: 3 by 2, with one spoil tile and one coal tile where the other three
// layouts have two of each.
static const IndustryTileTable _tile_table_coal_mine_3[] = {
    MK(0, 0, 2), MK(1, 0, 0), MK(2, 0, 6), MK(0, 1, 4), MK(1, 1, 5), MK(2, 1, 3), END};

/* Power station: turbine hall 7, chimney 8, cooling tower 9, transformer 10. */
static const IndustryTileTable _tile_table_power_station_0[] = {MK(0, 0, 7), MK(1, 0, 8), MK(0, 1, 9), MK(1, 1, 10), END};
// Three by two, with a second turbine hall and a second cooling tower compared with the four-tile
// layout.
static const IndustryTileTable _tile_table_power_station_1[] = {
    MK(0, 0, 8), MK(1, 0, 7), MK(2, 0, 7), MK(0, 1, 10), MK(1, 1, 9), MK(2, 1, 9), END};
// Two by three. Here the turbine hall and the transformer are doubled, while chimney and cooling
// tower stay single.
static const IndustryTileTable _tile_table_power_station_2[] = {
    MK(0, 0, 7), MK(1, 0, 8), MK(0, 1, 7), MK(1, 1, 9), MK(0, 2, 10), MK(1, 2, 10), END};

/* Sawmill: shed 11, saw hall 12, logs 13, planks 14, office 15. */
static const IndustryTileTable _tile_table_sawmill_0[] = {
    MK(0, 0, 15), MK(1, 0, 12), MK(2, 0, 13), MK(0, 1, 11), MK(1, 1, 12), MK(2, 1, 14), END};
// The same six graphics as the first sawmill, rearranged from 3 by 2 to 2 by 3.
static const IndustryTileTable _tile_table_sawmill_1[] = {
    MK(0, 0, 12), MK(1, 0, 11), MK(0, 1, 12), MK(1, 1, 15), MK(0, 2, 13), MK(1, 2, 14), END};

/* Forest: standing trees 16 (17 once felled). */
static const IndustryTileTable _tile_table_forest_0[] = {
    MK(0, 0, 16), MK(1, 0, 16), MK(2, 0, 16), MK(3, 0, 16), MK(0, 1, 16), MK(1, 1, 16), MK(2, 1, 16), MK(3, 1, 16),
    MK(0, 2, 16), MK(1, 2, 16), MK(2, 2, 16), MK(3, 2, 16), MK(1, 3, 16), MK(2, 3, 16), END};
// A full 3 by 4 block of 12 trees. The first forest has 14, because its 4 by 4 square leaves out
// the corners (0, 3) and (3, 3). An offset that is not listed is simply not part of the layout.
static const IndustryTileTable _tile_table_forest_1[] = {
    MK(0, 0, 16), MK(1, 0, 16), MK(2, 0, 16), MK(0, 1, 16), MK(1, 1, 16), MK(2, 1, 16), MK(0, 2, 16), MK(1, 2, 16),
    MK(2, 2, 16), MK(0, 3, 16), MK(1, 3, 16), MK(2, 3, 16), END};

/* Oil refinery: tank 18, tank pair 19, tower 20, pipes 21, office 22, flare 23. */
static const IndustryTileTable _tile_table_refinery_0[] = {
    MK(0, 0, 22), MK(1, 0, 20), MK(2, 0, 23), MK(0, 1, 18), MK(1, 1, 21), MK(2, 1, 20), MK(0, 2, 19), MK(1, 2, 18),
    MK(2, 2, 19), END};
// Eight tiles in 4 by 2 against nine in the 3 by 3 layout: one tower and one tank pair fewer, one
// pipe tile more.
static const IndustryTileTable _tile_table_refinery_1[] = {
    MK(0, 0, 20), MK(1, 0, 21), MK(2, 0, 18), MK(3, 0, 19), MK(0, 1, 23), MK(1, 1, 21), MK(2, 1, 22), MK(3, 1, 18), END};

/* Oil rig: open sea all round; legs 24 (two in y: the station takes the lower), derrick 25, crane 26, quarters 27,
 * helideck 28. */
static const IndustryTileTable _tile_table_oil_rig_0[] = {
    W(-1, -1), W(0, -1), W(1, -1), W(2, -1), W(3, -1), W(-1, 0), MK(0, 0, 24), MK(1, 0, 25), MK(2, 0, 26), W(3, 0),
    W(-1, 1), MK(0, 1, 24), MK(1, 1, 27), MK(2, 1, 28), W(3, 1), W(-1, 2), W(0, 2), W(1, 2), W(2, 2), W(3, 2), END};

/* Factory: hall 39, chimney 40, office 41, loading bay 42. */
static const IndustryTileTable _tile_table_factory_0[] = {
    MK(0, 0, 41), MK(1, 0, 39), MK(2, 0, 40), MK(0, 1, 42), MK(1, 1, 39), MK(2, 1, 39), END};
// The same set as the first factory, three halls included, turned from 3 by 2 to 2 by 3.
static const IndustryTileTable _tile_table_factory_1[] = {
    MK(0, 0, 39), MK(1, 0, 40), MK(0, 1, 39), MK(1, 1, 41), MK(0, 2, 42), MK(1, 2, 39), END};

/* Printing works: press hall 43, paper store 44, office 45, loading 46. */
static const IndustryTileTable _tile_table_printing_works_0[] = {
    MK(0, 0, 45), MK(1, 0, 43), MK(2, 0, 43), MK(0, 1, 46), MK(1, 1, 44), MK(2, 1, 43), END};
// A four-tile version with one of each graphic; the larger layout has three press halls.
static const IndustryTileTable _tile_table_printing_works_1[] = {MK(0, 0, 43), MK(1, 0, 45), MK(0, 1, 44), MK(1, 1, 46), END};

/* Steel mill: furnace 52, hall 53, chimney 54, ore bins 55, rolling mill 56, office 57. */
static const IndustryTileTable _tile_table_steel_mill_0[] = {
    MK(0, 0, 57), MK(1, 0, 52), MK(2, 0, 54), MK(0, 1, 55), MK(1, 1, 53), MK(2, 1, 56), MK(0, 2, 55), MK(1, 2, 53),
    MK(2, 2, 56), END};
// One rolling mill tile fewer than the 3 by 3 layout; the other graphics appear equally often in
// both.
static const IndustryTileTable _tile_table_steel_mill_1[] = {
    MK(0, 0, 52), MK(1, 0, 54), MK(2, 0, 53), MK(3, 0, 57), MK(0, 1, 55), MK(1, 1, 53), MK(2, 1, 56), MK(3, 1, 55), END};

/* Farm (both climates): farmhouse 33, barn 34, silo 35, shed 36, hay 37, tractor shed 38. */
static const IndustryTileTable _tile_table_farm_0[] = {
    MK(0, 0, 33), MK(1, 0, 34), MK(2, 0, 35), MK(0, 1, 37), MK(1, 1, 36), MK(2, 1, 38), END};
// The small farm leaves out the shed 36 and the tractor shed 38, so code working on farms can't
// count on finding every farm graphic on a site.
static const IndustryTileTable _tile_table_farm_1[] = {MK(0, 0, 34), MK(1, 0, 33), MK(0, 1, 35), MK(1, 1, 37), END};
// The same six graphics as the first farm, in 2 by 3.
static const IndustryTileTable _tile_table_farm_2[] = {
    MK(0, 0, 36), MK(1, 0, 33), MK(0, 1, 34), MK(1, 1, 35), MK(0, 2, 38), MK(1, 2, 37), END};

/* Copper ore mine: pit head 47 (turning 48), smelter chimney 49, ore 50, shed 51. */
static const IndustryTileTable _tile_table_copper_mine_0[] = {
    MK(0, 0, 51), MK(1, 0, 47), MK(2, 0, 49), MK(0, 1, 50), MK(1, 1, 50), MK(2, 1, 51), END};
// Has three ore tiles and one shed where the first layout has two of each.
static const IndustryTileTable _tile_table_copper_mine_1[] = {
    MK(0, 0, 47), MK(1, 0, 51), MK(0, 1, 49), MK(1, 1, 50), MK(0, 2, 50), MK(1, 2, 50), END};

/* Oil wells: pumps 29 (nodding 30), tanks 31. */
static const IndustryTileTable _tile_table_oil_well_0[] = {
    MK(0, 0, 29), MK(2, 0, 29), MK(1, 1, 31), MK(0, 2, 29), MK(2, 2, 29), END};
// The pumps are scattered: only four tiles of a 3 by 3 area are listed. In the first layout five
// are, the four corners and the centre. The tiles between them are not part of the site.
static const IndustryTileTable _tile_table_oil_well_1[] = {MK(0, 0, 29), MK(1, 0, 31), MK(2, 1, 29), MK(0, 2, 29), END};

/* Bank: two halves that may stand on a slope rising towards one side. */
static const IndustryTileTable _tile_table_bank_0[] = {MK(0, 0, 58), MK(1, 0, 59), END};

/* Food processing plant: hall 60, silo 61, cold store 62, office 63. */
static const IndustryTileTable _tile_table_food_plant_0[] = {
    MK(0, 0, 63), MK(1, 0, 60), MK(2, 0, 61), MK(0, 1, 62), MK(1, 1, 60), MK(2, 1, 62), END};
// One of each graphic in 2 by 2; the six-tile layout doubles the hall and the cold store.
static const IndustryTileTable _tile_table_food_plant_1[] = {MK(0, 0, 60), MK(1, 0, 61), MK(0, 1, 62), MK(1, 1, 63), END};

/* Paper mill. */
static const IndustryTileTable _tile_table_paper_mill_0[] = {
    MK(0, 0, 69), MK(1, 0, 65), MK(2, 0, 66), MK(3, 0, 64), MK(0, 1, 68), MK(1, 1, 70), MK(2, 1, 67), MK(3, 1, 71), END};

/* Gold mine. */
static const IndustryTileTable _tile_table_gold_mine_0[] = {
    MK(0, 0, 75), MK(1, 0, 72), MK(2, 0, 79), MK(3, 0, 78), MK(0, 1, 73), MK(1, 1, 76), MK(2, 1, 77), MK(3, 1, 81),
    MK(0, 2, 74), MK(1, 2, 80), MK(2, 2, 84), MK(3, 2, 83), MK(0, 3, 82), MK(1, 3, 85), MK(2, 3, 86), MK(3, 3, 87), END};

/* Bank (sub-arctic and sub-tropical). */
static const IndustryTileTable _tile_table_bank_1[] = {MK(0, 0, 89), MK(1, 0, 90), END};

/* Diamond mine. */
static const IndustryTileTable _tile_table_diamond_mine_0[] = {
    MK(0, 0, 94), MK(1, 0, 91), MK(2, 0, 98), MK(0, 1, 92), MK(1, 1, 96), MK(2, 1, 93), MK(0, 2, 95), MK(1, 2, 97),
    MK(2, 2, 99), END};

/* Iron ore mine. */
static const IndustryTileTable _tile_table_iron_mine_0[] = {
    MK(0, 0, 104), MK(1, 0, 100), MK(2, 0, 108), MK(3, 0, 109), MK(0, 1, 101), MK(1, 1, 105), MK(2, 1, 106),
    MK(3, 1, 102), MK(0, 2, 103), MK(1, 2, 107), MK(2, 2, 110), MK(3, 2, 111), MK(0, 3, 112), MK(1, 3, 113),
    MK(2, 3, 114), MK(3, 3, 115), END};

/* Fruit and rubber plantations. */
static const IndustryTileTable _tile_table_fruit_plantation_0[] = {
    MK(0, 0, 116), MK(1, 0, 116), MK(2, 0, 116), MK(0, 1, 116), MK(1, 1, 116), MK(2, 1, 116), MK(0, 2, 116),
    MK(1, 2, 116), MK(2, 2, 116), END};
// Twelve tiles in 3 by 4, against nine for the fruit plantation. Each plantation repeats one
// graphic of its own, which is what lets a lookup by graphic tell the two apart.
static const IndustryTileTable _tile_table_rubber_plantation_0[] = {
    MK(0, 0, 117), MK(1, 0, 117), MK(2, 0, 117), MK(0, 1, 117), MK(1, 1, 117), MK(2, 1, 117), MK(0, 2, 117),
    MK(1, 2, 117), MK(2, 2, 117), MK(0, 3, 117), MK(1, 3, 117), MK(2, 3, 117), END};

/* Water supply: pump house 118, tank 119; water tower 120. */
static const IndustryTileTable _tile_table_water_supply_0[] = {MK(0, 0, 118), MK(1, 0, 119), MK(0, 1, 119), MK(1, 1, 118), END};
// A single tile still needs the closing entry, since a reader has no other sign that the layout
// stops after one.
static const IndustryTileTable _tile_table_water_tower_0[] = {MK(0, 0, 120), END};

/* Factory (sub-tropical). */
static const IndustryTileTable _tile_table_factory2_0[] = {
    MK(0, 0, 123), MK(1, 0, 121), MK(2, 0, 122), MK(0, 1, 124), MK(1, 1, 121), MK(2, 1, 121), END};
// The same six graphics as the layout above, turned from 3 by 2 to 2 by 3.
static const IndustryTileTable _tile_table_factory2_1[] = {
    MK(0, 0, 121), MK(1, 0, 122), MK(0, 1, 121), MK(1, 1, 123), MK(0, 2, 124), MK(1, 2, 121), END};

/* Timber mill: its mill stands on the base tile, where the tree cutting starts. */
static const IndustryTileTable _tile_table_timber_mill_0[] = {MK(0, 0, 125), MK(1, 0, 127), MK(0, 1, 126), MK(1, 1, 128), END};

/* Candyfloss grove: 129 (130 once harvested). */
static const IndustryTileTable _tile_table_candyfloss_0[] = {
    MK(0, 0, 129), MK(1, 0, 129), MK(2, 0, 129), MK(0, 1, 129), MK(1, 1, 129), MK(2, 1, 129), MK(0, 2, 129),
    MK(1, 2, 129), MK(2, 2, 129), END};
// Eight tiles in 4 by 2, one fewer than the square grove. Both layouts place only 129, never the
// harvested 130.
static const IndustryTileTable _tile_table_candyfloss_1[] = {
    MK(0, 0, 129), MK(1, 0, 129), MK(2, 0, 129), MK(3, 0, 129), MK(0, 1, 129), MK(1, 1, 129), MK(2, 1, 129),
    MK(3, 1, 129), END};

/* Sweet factory. */
static const IndustryTileTable _tile_table_sweet_factory_0[] = {
    MK(0, 0, 134), MK(1, 0, 131), MK(2, 0, 132), MK(0, 1, 133), MK(1, 1, 131), MK(2, 1, 133), END};
// The same six graphics as the first sweet factory, in 2 by 3.
static const IndustryTileTable _tile_table_sweet_factory_1[] = {
    MK(0, 0, 131), MK(1, 0, 132), MK(0, 1, 131), MK(1, 1, 134), MK(0, 2, 133), MK(1, 2, 133), END};

/* Spring quarry: 135 (136 once dug). */
static const IndustryTileTable _tile_table_spring_quarry_0[] = {
    MK(0, 0, 135), MK(1, 0, 135), MK(2, 0, 135), MK(0, 1, 135), MK(1, 1, 135), MK(2, 1, 135), MK(0, 2, 135),
    MK(1, 2, 135), MK(2, 2, 135), END};

/* Berry grove. */
static const IndustryTileTable _tile_table_berry_grove_0[] = {
    MK(0, 0, 137), MK(1, 0, 137), MK(2, 0, 137), MK(0, 1, 137), MK(1, 1, 137), MK(2, 1, 137), END};
// Two by four, so this grove has eight tiles where the first has six.
static const IndustryTileTable _tile_table_berry_grove_1[] = {
    MK(0, 0, 137), MK(1, 0, 137), MK(0, 1, 137), MK(1, 1, 137), MK(0, 2, 137), MK(1, 2, 137), MK(0, 3, 137),
    MK(1, 3, 137), END};

/* Toy shop. */
static const IndustryTileTable _tile_table_toy_shop_0[] = {MK(0, 0, 138), MK(1, 0, 139), MK(0, 1, 140), MK(1, 1, 141), END};

/* Toy factory: the belt of 143 runs when toys are made from delivered goods. */
static const IndustryTileTable _tile_table_toy_factory_0[] = {
    MK(0, 0, 145), MK(1, 0, 142), MK(2, 0, 144), MK(0, 1, 143), MK(1, 1, 146), MK(2, 1, 147), END};

/* Resin pit. */
static const IndustryTileTable _tile_table_resin_pit_0[] = {
    MK(0, 0, 155), MK(1, 0, 148), MK(2, 0, 149), MK(0, 1, 150), MK(1, 1, 153), MK(2, 1, 151), MK(0, 2, 152),
    MK(1, 2, 154), MK(2, 2, 148), END};
// Six tiles instead of nine: 151 and 152 are left out, and 148 appears once rather than twice.
static const IndustryTileTable _tile_table_resin_pit_1[] = {
    MK(0, 0, 148), MK(1, 0, 155), MK(0, 1, 149), MK(1, 1, 150), MK(0, 2, 153), MK(1, 2, 154), END};

/* Lemonade works. */
static const IndustryTileTable _tile_table_lemonade_0[] = {
    MK(0, 0, 159), MK(1, 0, 156), MK(2, 0, 157), MK(0, 1, 158), MK(1, 1, 156), MK(2, 1, 157), END};

/* Foam well: machine 160, foam basin 161 (blows foam bubbles), dipping arm 162, tank 163. */
static const IndustryTileTable _tile_table_foam_well_0[] = {
    MK(0, 0, 160), MK(1, 0, 161), MK(2, 0, 163), MK(0, 1, 162), MK(1, 1, 161), MK(2, 1, 160), END};

/* Caramel quarry: the digger of 165 works its way through the heaps. */
static const IndustryTileTable _tile_table_caramel_quarry_0[] = {
    MK(0, 0, 164), MK(1, 0, 165), MK(2, 0, 166), MK(0, 1, 166), MK(1, 1, 164), MK(2, 1, 164), MK(0, 2, 165),
    MK(1, 2, 166), MK(2, 2, 164), END};

/* Syrup spring: the lift of 174 goes up and down its shaft. */
static const IndustryTileTable _tile_table_syrup_spring_0[] = {
    MK(0, 0, 170), MK(1, 0, 174), MK(2, 0, 167), MK(0, 1, 168), MK(1, 1, 169), MK(2, 1, 171), MK(0, 2, 172),
    MK(1, 2, 173), MK(2, 2, 167), END};

#undef MK
#undef W
#undef END

// From here on, each array gathers the layouts one industry can take. The number of layouts is
// computed from the array itself, so a layout added to the braces is counted without any other
// edit. A layout that is defined above but not listed here would never be reached through the
// specs.
static const IndustryTileTable *const _tile_tables_coal_mine[] = {_tile_table_coal_mine_0, _tile_table_coal_mine_1,
                                                                   _tile_table_coal_mine_2, _tile_table_coal_mine_3};
static const IndustryTileTable *const _tile_tables_power_station[] = {
    _tile_table_power_station_0, _tile_table_power_station_1, _tile_table_power_station_2};
static const IndustryTileTable *const _tile_tables_sawmill[] = {_tile_table_sawmill_0, _tile_table_sawmill_1};
static const IndustryTileTable *const _tile_tables_forest[] = {_tile_table_forest_0, _tile_table_forest_1};
static const IndustryTileTable *const _tile_tables_refinery[] = {_tile_table_refinery_0, _tile_table_refinery_1};
// One layout only. Its list opens with ring entries, so the first entry is at (-1, -1) and not at
// the base tile, unlike the layouts of the other industries, which start at (0, 0).
static const IndustryTileTable *const _tile_tables_oil_rig[] = {_tile_table_oil_rig_0};
static const IndustryTileTable *const _tile_tables_factory[] = {_tile_table_factory_0, _tile_table_factory_1};
static const IndustryTileTable *const _tile_tables_printing_works[] = {_tile_table_printing_works_0,
                                                                       _tile_table_printing_works_1};
static const IndustryTileTable *const _tile_tables_steel_mill[] = {_tile_table_steel_mill_0, _tile_table_steel_mill_1};
// Shared by two rows of the specs, types 9 and 24. A change to a farm layout therefore affects
// both.
static const IndustryTileTable *const _tile_tables_farm[] = {_tile_table_farm_0, _tile_table_farm_1, _tile_table_farm_2};
static const IndustryTileTable *const _tile_tables_copper_mine[] = {_tile_table_copper_mine_0, _tile_table_copper_mine_1};
static const IndustryTileTable *const _tile_tables_oil_well[] = {_tile_table_oil_well_0, _tile_table_oil_well_1};
// Holds only the layout with graphics 58 and 59. The similarly named _tile_table_bank_1 is no
// second choice for this bank.
static const IndustryTileTable *const _tile_tables_bank[] = {_tile_table_bank_0};
static const IndustryTileTable *const _tile_tables_food_plant[] = {_tile_table_food_plant_0, _tile_table_food_plant_1};
static const IndustryTileTable *const _tile_tables_paper_mill[] = {_tile_table_paper_mill_0};
static const IndustryTileTable *const _tile_tables_gold_mine[] = {_tile_table_gold_mine_0};
// The layout numbered 1 belongs here, to type 16, and uses graphics 89 and 90. Listing it with the
// other bank would put the wrong graphics on that industry, and the lookup by graphic would then
// give the wrong type.
static const IndustryTileTable *const _tile_tables_bank2[] = {_tile_table_bank_1};
static const IndustryTileTable *const _tile_tables_diamond_mine[] = {_tile_table_diamond_mine_0};
static const IndustryTileTable *const _tile_tables_iron_mine[] = {_tile_table_iron_mine_0};
static const IndustryTileTable *const _tile_tables_fruit_plantation[] = {_tile_table_fruit_plantation_0};
static const IndustryTileTable *const _tile_tables_rubber_plantation[] = {_tile_table_rubber_plantation_0};
static const IndustryTileTable *const _tile_tables_water_supply[] = {_tile_table_water_supply_0};
static const IndustryTileTable *const _tile_tables_water_tower[] = {_tile_table_water_tower_0};
static const IndustryTileTable *const _tile_tables_factory2[] = {_tile_table_factory2_0, _tile_table_factory2_1};
static const IndustryTileTable *const _tile_tables_timber_mill[] = {_tile_table_timber_mill_0};
static const IndustryTileTable *const _tile_tables_candyfloss[] = {_tile_table_candyfloss_0, _tile_table_candyfloss_1};
static const IndustryTileTable *const _tile_tables_sweet_factory[] = {_tile_table_sweet_factory_0,
                                                                      _tile_table_sweet_factory_1};
static const IndustryTileTable *const _tile_tables_spring_quarry[] = {_tile_table_spring_quarry_0};
static const IndustryTileTable *const _tile_tables_berry_grove[] = {_tile_table_berry_grove_0, _tile_table_berry_grove_1};
static const IndustryTileTable *const _tile_tables_toy_shop[] = {_tile_table_toy_shop_0};
static const IndustryTileTable *const _tile_tables_toy_factory[] = {_tile_table_toy_factory_0};
static const IndustryTileTable *const _tile_tables_resin_pit[] = {_tile_table_resin_pit_0, _tile_table_resin_pit_1};
static const IndustryTileTable *const _tile_tables_lemonade[] = {_tile_table_lemonade_0};
static const IndustryTileTable *const _tile_tables_foam_well[] = {_tile_table_foam_well_0};
static const IndustryTileTable *const _tile_tables_caramel_quarry[] = {_tile_table_caramel_quarry_0};
static const IndustryTileTable *const _tile_tables_syrup_spring[] = {_tile_table_syrup_spring_0};

// Stands for an empty slot. Zero can't do that job, because 0 is a real value: the power station
// names type 0, and the oil rig's first pair is (3, 0) with both halves in use. The name stays
// defined until the end of the file because the acceptance table needs it too.
#define N 255
// Expands to two initialisers, the array and its number of entries, so it fills two neighbouring
// fields of a row. For the coal mine that gives a count of 4. The argument must be a real array:
// with a pointer the sizeof division would no longer give the number of layouts. The count has to
// fit in a uint8.
#define TABLE(t) t, (uint8)(sizeof(t) / sizeof(t[0]))
// Each row uses this twice, and both triples are padded at the end with 255. The first holds type
// numbers, which are row positions in the table: the coal mine names 1, the power station, and the
// power station names 0 back. Inserting or moving a row therefore means renumbering these triples,
// and the type list that goes with the graphics groups as well.
#define C(a, b, c) {a, b, c}
// Used twice in a row, with different padding: an empty half is 255 in the first pair but 0 in the
// second. The two pairs go together by position, so wherever the first has 255 the second has 0,
// as in (1, 255) with (15, 0) for the coal mine. The oil rig and the first farm fill both halves.
#define P(a, b) {a, b}
#define ANY_CLIMATE(mask) (uint8)(mask)

/* Climates: bit 0 temperate, 1 sub-arctic, 2 sub-tropical, 3 toyland. */
const IndustrySpec _industry_specs[NUM_INDUSTRY_TYPES] = {
    {TABLE(_tile_tables_coal_mine), 210, C(1, N, N), 0, P(1, N), P(15, 0), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 3,
     STR_4802_MINE, STR_4832_IS_ABOUT_TO_CLOSE, STR_4836_NEW_SEAM_FOUND_DOUBLES, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_power_station), 30, C(0, N, N), 0, P(N, N), P(0, 0), 5, C(1, N, N), INDUSTRYLIFE_NOT_CLOSABLE, 3,
     STR_4803_POWER_STATION, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_sawmill), 28, C(3, N, N), 0, P(5, N), P(0, 0), 5, C(7, N, N), INDUSTRYLIFE_CLOSABLE, 1,
     STR_4804_SAWMILL, STR_4833_WILL_CLOSE_IT_HAS, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_forest), 200, C(2, 14, N), 1, P(7, N), P(13, 0), 30, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 3,
     STR_4805_FOREST, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_483A_BAD_WEATHER_OUTPUT_AT},
    {TABLE(_tile_tables_refinery), 31, C(5, N, N), 2, P(5, N), P(0, 0), 5, C(3, N, N), INDUSTRYLIFE_CLOSABLE, 7,
     STR_4806_REFINERY, STR_4833_WILL_CLOSE_IT_HAS, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_oil_rig), 240, C(4, N, N), 8, P(3, 0), P(15, 2), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 1,
     STR_4807_OIL_RIG, STR_4832_IS_ABOUT_TO_CLOSE, STR_4837_NEW_RESERVES_FOUND_DOUBLES, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_factory), 26, C(9, 8, N), 0, P(5, N), P(0, 0), 5, C(4, 6, 9), INDUSTRYLIFE_CLOSABLE, 1,
     STR_4808_FACTORY, STR_4833_WILL_CLOSE_IT_HAS, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_printing_works), 26, C(14, N, N), 0, P(5, N), P(0, 0), 5, C(9, N, N), INDUSTRYLIFE_CLOSABLE, 2,
     STR_4809_PRINTING_WORKS, STR_4833_WILL_CLOSE_IT_HAS, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_steel_mill), 27, C(18, 6, N), 0, P(9, N), P(0, 0), 5, C(8, N, N), INDUSTRYLIFE_CLOSABLE, 1,
     STR_480A_STEEL_MILL, STR_4833_WILL_CLOSE_IT_HAS, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_farm), 250, C(6, 13, N), 3, P(6, 4), P(10, 10), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 3,
     STR_480B_FARM, STR_4832_IS_ABOUT_TO_CLOSE, STR_4838_BETTER_METHODS_DOUBLES_ITS, STR_483A_BAD_WEATHER_OUTPUT_AT},
    {TABLE(_tile_tables_copper_mine), 205, C(23, N, N), 0, P(8, N), P(10, 0), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 4,
     STR_480C_COPPER_ORE_MINE, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_oil_well), 220, C(4, N, N), 0, P(3, N), P(12, 0), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 7,
     STR_480D_OIL_WELLS, STR_4832_IS_ABOUT_TO_CLOSE, STR_4837_NEW_RESERVES_FOUND_DOUBLES, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_bank), 193, C(12, N, N), 0, P(10, N), P(6, 0), 5, C(10, N, N), INDUSTRYLIFE_NOT_CLOSABLE, 1,
     STR_480E_BANK, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_food_plant), 26, C(19, 9, 24), 0, P(11, N), P(0, 0), 5, C(4, 6, N), INDUSTRYLIFE_CLOSABLE, 6,
     STR_480F_FOOD_PROCESSING_PLANT, STR_4833_WILL_CLOSE_IT_HAS, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_paper_mill), 28, C(3, 7, N), 0, P(9, N), P(0, 0), 5, C(7, N, N), INDUSTRYLIFE_CLOSABLE, 2,
     STR_4810_PAPER_MILL, STR_4833_WILL_CLOSE_IT_HAS, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_gold_mine), 208, C(16, N, N), 0, P(10, N), P(7, 0), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 4,
     STR_4811_GOLD_MINE, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_bank2), 19, C(15, 17, N), 0, P(N, N), P(0, 0), 5, C(10, N, N), INDUSTRYLIFE_NOT_CLOSABLE, 6,
     STR_4812_BANK, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_diamond_mine), 213, C(16, N, N), 0, P(10, N), P(7, 0), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 4,
     STR_4813_DIAMOND_MINE, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_iron_mine), 220, C(8, N, N), 0, P(8, N), P(10, 0), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 1,
     STR_4814_IRON_ORE_MINE, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_fruit_plantation), 225, C(13, N, N), 4, P(4, N), P(10, 0), 15, C(N, N, N), INDUSTRYLIFE_PRODUCTION,
     4, STR_4815_FRUIT_PLANTATION, STR_4832_IS_ABOUT_TO_CLOSE, STR_4838_BETTER_METHODS_DOUBLES_ITS,
     STR_483A_BAD_WEATHER_OUTPUT_AT},
    {TABLE(_tile_tables_rubber_plantation), 218, C(23, N, N), 4, P(1, N), P(10, 0), 15, C(N, N, N),
     INDUSTRYLIFE_PRODUCTION, 4, STR_4816_RUBBER_PLANTATION, STR_4832_IS_ABOUT_TO_CLOSE,
     STR_4838_BETTER_METHODS_DOUBLES_ITS, STR_483A_BAD_WEATHER_OUTPUT_AT},
    {TABLE(_tile_tables_water_supply), 199, C(22, N, N), 5, P(9, N), P(12, 0), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 4,
     STR_4817_WATER_SUPPLY, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_water_tower), 14, C(21, N, N), 5, P(N, N), P(0, 0), 5, C(9, N, N), INDUSTRYLIFE_NOT_CLOSABLE, 4,
     STR_4818_WATER_TOWER, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_factory2), 26, C(20, 10, 25), 4, P(5, N), P(0, 0), 5, C(1, 8, 7), INDUSTRYLIFE_CLOSABLE, 4,
     STR_4819_FACTORY, STR_4833_WILL_CLOSE_IT_HAS, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_farm), 250, C(13, N, N), 4, P(6, N), P(11, 0), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 4,
     STR_481A_FARM, STR_4832_IS_ABOUT_TO_CLOSE, STR_4838_BETTER_METHODS_DOUBLES_ITS, STR_483A_BAD_WEATHER_OUTPUT_AT},
    {TABLE(_tile_tables_timber_mill), 17, C(23, N, N), 6, P(7, N), P(0, 0), 5, C(N, N, N), INDUSTRYLIFE_CLOSABLE, 4,
     STR_481B_TIMBER_MILL, STR_4834_CLOSES_THERE_ARE_NO, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_candyfloss), 195, C(27, N, N), 0, P(8, N), P(13, 0), 30, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 8,
     STR_481C_CANDYFLOSS_GROVE, STR_4832_IS_ABOUT_TO_CLOSE, STR_4838_BETTER_METHODS_DOUBLES_ITS,
     STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_sweet_factory), 26, C(26, 35, 36), 0, P(5, N), P(0, 0), 5, C(1, 6, 8), INDUSTRYLIFE_CLOSABLE, 8,
     STR_481D_SWEET_FACTORY, STR_4833_WILL_CLOSE_IT_HAS, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_spring_quarry), 187, C(31, N, N), 0, P(4, N), P(11, 0), 30, C(N, N, N), INDUSTRYLIFE_PRODUCTION,
     8, STR_481E_SPRING_QUARRY, STR_4832_IS_ABOUT_TO_CLOSE, STR_4838_BETTER_METHODS_DOUBLES_ITS,
     STR_483A_BAD_WEATHER_OUTPUT_AT},
    {TABLE(_tile_tables_berry_grove), 193, C(33, N, N), 0, P(7, N), P(12, 0), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 8,
     STR_481F_BERRY_GROVE, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_toy_shop), 17, C(31, N, N), 0, P(N, N), P(0, 0), 5, C(3, N, N), INDUSTRYLIFE_NOT_CLOSABLE, 8,
     STR_4820_TOY_SHOP, STR_4833_WILL_CLOSE_IT_HAS, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_toy_factory), 20, C(32, 28, 30), 0, P(3, N), P(0, 0), 5, C(10, 4, N), INDUSTRYLIFE_CLOSABLE, 8,
     STR_4821_TOY_FACTORY, STR_4833_WILL_CLOSE_IT_HAS, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_resin_pit), 192, C(31, N, N), 0, P(10, N), P(14, 0), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 8,
     STR_4822_RESIN_PIT, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_lemonade), 22, C(29, 34, N), 0, P(11, N), P(0, 0), 5, C(7, 9, N), INDUSTRYLIFE_CLOSABLE, 8,
     STR_4823_LEMONADE_WORKS, STR_4833_WILL_CLOSE_IT_HAS, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_foam_well), 203, C(33, N, N), 7, P(9, N), P(13, 0), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 8,
     STR_4824_FOAM_WELL, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_caramel_quarry), 213, C(27, N, N), 0, P(6, N), P(10, 0), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION,
     8, STR_4825_CARAMEL_QUARRY, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
    {TABLE(_tile_tables_syrup_spring), 210, C(27, N, N), 0, P(1, N), P(11, 0), 5, C(N, N, N), INDUSTRYLIFE_PRODUCTION, 8,
     STR_4826_SYRUP_SPRING, STR_4832_IS_ABOUT_TO_CLOSE, STR_4835_DOUBLES_ITS_OUTPUT, STR_4839_OUTPUT_AT_FALLS_BY},
};

#undef TABLE
#undef C
#undef P
#undef ANY_CLIMATE

// First and last graphic of each group, both inclusive. The 36 real groups follow one another
// without gaps or overlaps from 0 to 174, so each graphic has exactly one group. There is one
// group fewer than there are types because the two farms share 32 to 38. The closing {0, 0} only
// fills the array: a search from the front finds graphic 0 in the first group before it gets
// there.
const IndustryGfxGroup _industry_gfx_groups[NUM_INDUSTRY_TYPES] = {
    {0, 6},     {7, 10},    {11, 15},   {16, 17},   {18, 23},   {24, 28},   {29, 31},   {32, 38},
    {39, 42},   {43, 46},   {47, 51},   {52, 57},   {58, 59},   {60, 63},   {64, 71},   {72, 88},
    {89, 90},   {91, 99},   {100, 115}, {116, 116}, {117, 117}, {118, 119}, {120, 120}, {121, 124},
    {125, 128}, {129, 130}, {131, 134}, {135, 136}, {137, 137}, {138, 141}, {142, 147}, {148, 155},
    {156, 159}, {160, 163}, {164, 166}, {167, 174}, {0, 0},
};

// Runs parallel to the groups above, entry for entry, because the groups follow the order of the
// graphics and not that of the types. Group 6 (29 to 31) is type 11, the oil wells, and group 7
// (32 to 38) is type 9. Type 24, the second farm, is absent since its graphics already lead to 9,
// so later types are one ahead of their group: group 24 is type 25. The final 255 goes with the
// filler group.
const uint8 _industry_type_of_group[NUM_INDUSTRY_TYPES] = {
    0, 1, 2, 3, 4, 5, 11, 9, 6, 7, 10, 8, 12, 13, 14, 15, 16, 17, 18,
    19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 255,
};

/** The type whose group holds the graphics (farms: type 9). */
static uint TypeOfGfx(uint gfx)
{
	// A linear search is enough here, as the only use in this file is filling a table once per
	// graphic.
	for (uint g = 0; g < NUM_INDUSTRY_TYPES; g++) {
		// Both ends count as inside. Graphic 40 fails the first eight groups, falls within 39 to
		// 42 at group 8, and yields type 6, the factory.
		if (gfx >= _industry_gfx_groups[g].first && gfx <= _industry_gfx_groups[g].last) return _industry_type_of_group[g];
	}
	// Reached only for a graphic above 174. The value is no valid index into the specs, so a
	// caller has to test it first.
	return 255;
}

// Picks the ground sprite that lies under a tile; the same one serves all four building stages.
static SpriteImage GroundSprite(IndustryGround g)
{
	// Grass and water reuse the ordinary landscape tiles. The other grounds are found by adding
	// the enum value to a base sprite, so the order of the enum and the order of those sprites
	// must stay in step.
	switch (g) {
	case IG_GRASS: return SPR_FLAT_GRASS_TILE;
	case IG_WATER: return SPR_FLAT_WATER_TILE;
	default: return SPR_INDUSTRY_GROUND + g;
	}
}

// Builds the drawing record for one graphic at one building stage: 0 is the staked-out site, 1 and
// 2 are scaffolding, and 3 is the finished building. It first fills in the values for the finished
// building's box, then lets the earlier stages overwrite them.
static IndustryDrawTileStruct MakeDrawRecord(uint gfx, uint stage)
{
	// Used as an index without a check, so gfx must be below NUM_INDUSTRY_GFX. The loop that calls
	// this keeps to that range.
	const IndustryGfxLook &look = _industry_gfx_looks[gfx];
	// The braces zero all fields, which is why draw_proc needs no assignment for the graphics not
	// named in the last switch.
	IndustryDrawTileStruct d{};
	// Offset and size are paired so that the box stays centred on a 16-unit tile: twice the offset
	// plus the size is 16 each time, as in 2 * 3 + 10. Change one array only together with the
	// other. look.box must be 0, 1 or 2.
	static const uint8 box_offset[3] = {0, 1, 3};
	static const uint8 box_size[3] = {16, 14, 10};
	d.ground = GroundSprite(look.ground);
	// These four values survive only for the finished building, as stages 0 to 2 replace them
	// below.
	d.subtile_x = box_offset[look.box];
	d.subtile_y = box_offset[look.box];
	d.width = box_size[look.box];
	d.depth = box_size[look.box];
	// Any stage other than 0, 1 or 2 is drawn as the finished building; the caller passes 0 to 3.
	switch (stage) {
	case 0:
		/* Pegs and a trench in the ground, on the site's own ground. */
		d.building = SPR_INDUSTRY_STAKES;
		// The stakes cover the whole tile whatever box the finished building has, and they are
		// nearly flat.
		d.subtile_x = d.subtile_y = 0;
		d.width = d.depth = 16;
		d.height = 2;
		break;
	case 1:
	case 2:
		// Both scaffolds are the same for every graphic and stand one unit in from each edge (1 +
		// 14 + 1 = 16). Only sprite and height differ: 8 units at stage 1 and 16 at stage 2,
		// regardless of how tall the finished building will be.
		d.building = stage == 1 ? SPR_INDUSTRY_SCAFFOLD_1 : SPR_INDUSTRY_SCAFFOLD_2;
		d.subtile_x = d.subtile_y = 1;
		d.width = d.depth = 14;
		d.height = stage == 1 ? 8 : 16;
		break;
	default:
		// One sprite per graphic, in graphic order, so building sprites must be numbered without
		// gaps from this base.
		d.building = SPR_INDUSTRY_BUILDING + gfx;
		// The flag is or-ed into the sprite number, so it can only be added once the number has
		// been worked out. Stakes and scaffolding never get it.
		if (look.colour == LOOK_COMPANY_COLOUR) d.building |= SPRITE_RECOLOUR_FLAG;
		d.height = look.height;
		break;
	}
	// Five graphics have a numbered drawing routine of their own, and only when finished, so that
	// no moving part shows on pegs or scaffolding. The numbers 1 to 5 have to match the order in
	// which the drawing code keeps its routines.
	switch (gfx) {
	case 174: d.draw_proc = stage == 3 ? 1 : 0; break;
	case 165: d.draw_proc = stage == 3 ? 2 : 0; break;
	case 162: d.draw_proc = stage == 3 ? 3 : 0; break;
	case 143: d.draw_proc = stage == 3 ? 4 : 0; break;
	case 10: d.draw_proc = stage == 3 ? 5 : 0; break;
	default: break;
	}
	return d;
}

// Flat table with four records per graphic, found at gfx * 4 + stage: the finished transformer,
// graphic 10, is at 10 * 4 + 3 = 43. The lambda runs once, during static initialisation, so static
// initialisers elsewhere must not rely on this table being filled already.
const std::array<IndustryDrawTileStruct, NUM_INDUSTRY_GFX * 4> _industry_draw_tile_data = [] {
	std::array<IndustryDrawTileStruct, NUM_INDUSTRY_GFX * 4> t{};
	for (uint gfx = 0; gfx < NUM_INDUSTRY_GFX; gfx++) {
		// Four is the number of stages and also the stride of the index. It must agree with the
		// array size and with whatever code looks records up.
		for (uint stage = 0; stage < 4; stage++) t[gfx * 4 + stage] = MakeDrawRecord(gfx, stage);
	}
	return t;
}();

// Copies each industry's accepted cargoes to all of its graphics, so a tile can be asked directly
// without finding its industry. Graphics 39 to 42, for example, all get the factory's triple. It
// reads the specs and the group tables, which are defined earlier in this file and so are ready
// first.
const std::array<std::array<uint8, 3>, NUM_INDUSTRY_GFX> _industry_section_accepts = [] {
	std::array<std::array<uint8, 3>, NUM_INDUSTRY_GFX> t{};
	for (uint gfx = 0; gfx < NUM_INDUSTRY_GFX; gfx++) {
		// For farm graphics this gives type 9 even when the tile belongs to a type 24 farm. That
		// does no harm as long as both rows accept the same cargoes; at present neither accepts
		// any.
		uint type = TypeOfGfx(gfx);
		// The test keeps a result of 255 from indexing beyond the 37 specs; such a graphic would
		// get three empty slots.
		for (uint s = 0; s < 3; s++) t[gfx][s] = type < NUM_INDUSTRY_TYPES ? _industry_specs[type].accepts_cargo[s] : N;
	}
	return t;
}();

// One slope value per graphic, with a special value for the four bank halves alone. The layouts
// put 58 and 89 at dx 0 and 59 and 90 at dx 1, so swapping the halves in a layout would mean
// swapping the masks here too.
const std::array<uint8, NUM_INDUSTRY_GFX> _industry_section_slopes = [] {
	std::array<uint8, NUM_INDUSTRY_GFX> t{};
	// The default of 16 lies outside the range of a four-corner mask, which ends at 15, so it
	// can't be mistaken for one. The fill has to come before the bank entries or it would wipe
	// them out.
	t.fill(16);
	/* The banks may lean into a hill: one half on corners 0 and 1 raised, the other on 2 and 3. */
	t[58] = t[89] = 0x3;
	// The complement of the other half's mask: 0x3 and 0xC share no corner and together make up
	// all four, 0xF.
	t[59] = t[90] = 0xC;
	return t;
}();

#undef N
