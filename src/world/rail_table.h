/** @file rail_table.h The records of the four rail systems. Included by rail.h. */
#ifndef WORLD_RAIL_TABLE_H
#define WORLD_RAIL_TABLE_H

// clang-format off
/* Per system: track_y, track_ns, junction_ground, overlays X Y N S E W, crossing, tunnel; the window sprites;
 * caption, snow_offset, powered, compatible, total_offset, bridge_offset, custom_ground_offset. */
inline constexpr RailTypeDesc _rail_type_descs[RAILTYPE_END] = {
    {1011, 1035, 1018, 1005, 1006, 1007, 1008, 1009, 1010, 1370, 2365,
     {1251, 1252, 1253, 1254, 5894, 1294, 2430, 5916, 1263, 1264, 1265, 1266, 5898, 1296, 2434, 5917},
     STR_1008_RAILWAY_CONSTRUCTION, 26, 0x03, 0x03, 0, 0, 0},
    {1011, 1035, 1018, 1005, 1006, 1007, 1008, 1009, 1010, 1370, 2365,
     {5624, 5625, 5626, 5627, 5894, 1294, 5632, 5916, 5628, 5629, 5630, 5631, 5898, 1296, 5633, 5917},
     STR_1009_ELECTRIFIED_RAILWAY_CONSTRUCTION, 26, 0x02, 0x03, 0, 0, 0},
    {1093, 1117, 1100, 1087, 1088, 1089, 1090, 1091, 1092, 1382, 2373,
     {1255, 1256, 1257, 1258, 5895, 5903, 2431, 5918, 1267, 1268, 1269, 1270, 5899, 5905, 2435, 5919},
     STR_100A_MONORAIL_CONSTRUCTION, 26, 0x04, 0x04, 82, 16, 1},
    {1175, 1199, 1182, 1169, 1170, 1171, 1172, 1173, 1174, 1394, 2381,
     {1259, 1260, 1262, 1261, 5896, 5904, 2432, 5920, 1271, 1272, 1273, 1274, 5900, 5906, 2436, 5921},
     STR_100B_MAGLEV_CONSTRUCTION, 26, 0x08, 0x08, 164, 24, 2},
};
// clang-format on

#endif /* WORLD_RAIL_TABLE_H */
