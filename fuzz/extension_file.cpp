/**
 * @file extension_file.cpp Fuzz target: an extension file as a configured file through the file details and every
 * loading stage. The first byte gives the number of parameters (at most 8), four bytes each follow, then the file.
 * Every group the file defined is resolved with a stub object and through the vehicle and station resolvers on a
 * small world (a train of three, a road vehicle, a helicopter with its shadow and rotor, a station of 2 x 3 tiles);
 * the engines and designs the file bound are drawn and asked their callbacks; every text is fetched and formatted;
 * the sounds are started and mixed. Every sprite and sound sample registered must lie inside the file.
 */
#include "core/command.h"
#include "core/fileio.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/spritecache.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_config.h"
#include "newbsx/newbsx_loader.h"
#include "newbsx/newbsx_sound.h"
#include "newbsx/newbsx_spritegroup.h"
#include "newbsx/newbsx_station.h"
#include "newbsx/newbsx_text.h"
#include "newbsx/newbsx_vehicle.h"
#include "sound/mixer.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "vehicle/airport.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "world/station.h"
#include "world/station_map.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

static uint32 _fuzz_bits;

static uint32 FuzzVariable(const SpriteGroupResolver *, uint8 variable, uint8 parameter, bool *available)
{
	if (variable == 0x7F) {
		*available = false;
		return 0;
	}
	return _fuzz_bits * 2654435761u + variable * 40503u + parameter;
}

static const SpriteGroup *FuzzResolveReal(const SpriteGroupResolver *, const SpriteGroup *group)
{
	const RealSpriteGroup &r = group->g.real;
	if (r.num_loaded > 0) return r.loaded[_fuzz_bits % r.num_loaded];
	return r.num_loading > 0 ? r.loading[_fuzz_bits % r.num_loading] : nullptr;
}

/** A resolution gives a picture, a callback answer or nothing. */
static void CheckResolved(const SpriteGroup *g)
{
	if (g != nullptr && g->kind != SG_KIND_CALLBACK && g->kind != SG_KIND_RESULT) abort();
}

/* ---- The world the resolvers read ---- */

static constexpr uint FIX_TRAIN_ENGINE = 0;
static constexpr uint FIX_WAGON = 27;
static constexpr uint FIX_HELICOPTER = 230;
static Vehicle *_fix_train[3];
static Vehicle *_fix_road;
static Vehicle *_fix_air[3]; ///< the helicopter, its shadow, its rotor
static Station *_fix_station;
static TileIndex _fix_station_tiles[6];

static Vehicle *FixturePart(uint8 type, uint8 subtype, uint engine, uint16 capacity, uint16 load)
{
	Vehicle *v = ClaimVehicleSlot();
	if (v == nullptr) abort();
	v->type = type;
	v->subtype = subtype;
	v->owner = _acting_player;
	v->engine = (uint16)engine;
	v->capacity = capacity;
	v->load = load;
	v->image_base = 0xFD;
	v->x_pos = 10 * 16 + 8; // on the map, 1/16 tile units
	v->y_pos = 20 * 16 + 8;
	return v;
}

/** A small world of one company: a 2 x 3 rail station of the built-in design, and vehicles made by hand. */
static void BuildFixtureWorld(const std::string &game_dir)
{
	LoadLanguagePackFile((game_dir + "lang/english.lng").c_str());
	BuildAirportStateMachines();
	_opt_ptr = &_opt;
	_patch_settings.starting_year = 1960;
	_patch_settings.station_spread = 12;
	ResetGameWorld(RESET_WORLD_SET_DATE, 64, 64);
	InitEconomyState();
	_play_mode = PM_NORMAL;
	PlayerRecord *p = StartNewCompany(false);
	if (p == nullptr) abort();
	_acting_player = _interactive_player = p->index;
	p->money64 = 1000000000;
	p->money = 1000000000;
	p->rail_types = 0x0F;
	/* Axis X, two platforms of three tiles at (10, 10). */
	if (CommandFailed(ExecuteCommand(TileXY(10, 10), 0 | 2 << 8 | 3 << 16, 0, CMDF_EXECUTE, CMD_CONSTRUCT_RAIL_STATION))) {
		fprintf(stderr, "the fixture's station: error %04X\n", _last_error_string);
		abort();
	}
	for (uint i = 0; i < 6; i++)
		_fix_station_tiles[i] = TileXY(10 + i % 3, 10 + i / 3);
	_fix_station = GetStation(GetStationIndex(_fix_station_tiles[0]));
	_fix_station->goods[0].cargo_word = 0x8123;
	_fix_station->goods[5].cargo_word = 0x0FFF;

	_fix_train[0] = FixturePart(VEH_Train, TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE, FIX_TRAIN_ENGINE, 0, 0);
	_fix_train[1] = FixturePart(VEH_Train, TRAIN_SUB_WAGON, FIX_WAGON, 30, 12);
	_fix_train[2] = FixturePart(VEH_Train, TRAIN_SUB_WAGON, FIX_WAGON, 30, 30);
	for (uint i = 0; i < 3; i++) {
		_fix_train[i]->u.rail.consist_engine = 0xFFFF;
		if (i > 0) _fix_train[i - 1]->next = _fix_train[i];
	}
	_fix_train[0]->current_order.type = OT_LOADING;
	_fix_train[0]->current_order.destination = _fix_station->index;
	_fix_road = FixturePart(VEH_Road, 0, ROAD_ENGINES_INDEX, 31, 5);
	_fix_air[0] = FixturePart(VEH_Aircraft, 0, FIX_HELICOPTER, 12, 3);
	_fix_air[1] = FixturePart(VEH_Aircraft, 2, FIX_HELICOPTER, 0, 0);
	_fix_air[2] = FixturePart(VEH_Aircraft, 3, FIX_HELICOPTER, 0, 0);
	_fix_air[0]->next = _fix_air[1];
	_fix_air[1]->next = _fix_air[2];
	_fix_air[0]->u.air.target_station = _fix_station->index;
	_fix_air[0]->u.air.state = 2;
	_fix_air[2]->u.air.state = 3;
}

/** The fixture vehicle of the engine's kind carrying the engine; null for ships (purchase lists only). */
static Vehicle *FixtureVehicleFor(uint engine)
{
	Vehicle *v = engine < ROAD_ENGINES_INDEX     ? _fix_train[1]
	             : engine < SHIP_ENGINES_INDEX   ? _fix_road
	             : engine < AIRCRAFT_ENGINES_INDEX ? nullptr
	                                               : _fix_air[0];
	if (v != nullptr) v->engine = (uint16)engine;
	return v;
}

static void RestoreFixtureEngines()
{
	_fix_train[1]->engine = FIX_WAGON;
	_fix_road->engine = ROAD_ENGINES_INDEX;
	_fix_air[0]->engine = FIX_HELICOPTER;
	for (Vehicle *v : {_fix_train[0], _fix_train[1], _fix_train[2], _fix_road, _fix_air[0]}) {
		v->rand_bits = (uint8)_fuzz_bits;
		v->pending_triggers = 0;
	}
}

/** Every group through the vehicle resolver (each vehicle, and none) and the station resolver (each tile, none). */
static void ResolveThroughTheWorld(const SpriteGroup *group, const StationSpec *spec)
{
	static const uint16 CALLBACKS[] = {0, 0x10, 0x23, 0x31, 0x33};
	const Vehicle *vehicles[] = {nullptr, _fix_train[0], _fix_train[1], _fix_train[2], _fix_road, _fix_air[0]};
	for (const Vehicle *v : vehicles) {
		for (uint16 cb : CALLBACKS) {
			SpriteGroupResolver r;
			const Vehicle *parent = v != nullptr && v->type == VEH_Train ? _fix_train[0] : v;
			InitVehicleResolver(&r, v != nullptr ? v->engine : FIX_TRAIN_ENGINE, v, parent);
			r.callback = cb;
			r.callback_param1 = cb == 0x33 ? 1 : 0;
			r.trigger = v != nullptr && cb == 0 ? (uint8)(_fuzz_bits & 0x0F) : 0;
			CheckResolved(ResolveSpriteGroup(group, &r));
		}
	}
	static const StationSpec no_spec{};
	if (spec == nullptr) spec = &no_spec;
	for (int t = -1; t < 6; t++) {
		SpriteGroupResolver r;
		InitStationResolver(&r, spec, t < 0 ? nullptr : _fix_station, t < 0 ? 0xFFFFFFFF : _fix_station_tiles[t]);
		CheckResolved(ResolveSpriteGroup(group, &r));
		r.callback = 0x14;
		CheckResolved(ResolveSpriteGroup(group, &r));
	}
}

/** The engines and designs the file bound, asked as the game asks them. */
static void AskBoundEnginesAndDesigns()
{
	for (uint e = 0; e < NUM_ENGINES; e++) {
		if (GetEngineBSX(e) == nullptr && GetVehicleSpriteGroup(e, nullptr) == nullptr) continue;
		Vehicle *v = FixtureVehicleFor(e);
		for (uint dir = 0; dir < 8; dir++) {
			ResolveVehicleSprite(e, nullptr, dir);
			if (v != nullptr) ResolveVehicleSprite(e, v, dir);
		}
		for (uint16 cb : {0x10, 0x11, 0x12, 0x15, 0x16, 0x19, 0x23, 0x31, 0x33}) {
			RunVehicleCallback(cb, 1, 0, e, nullptr);
			if (v != nullptr) RunVehicleCallback(cb, 1, 0, e, v);
		}
		if (v != nullptr && v->type == VEH_Train) {
			RunVehicleCallbackWithParent(0x1D, 0, 0, e, v, _fix_train[0]);
			UsesWagonOverride(v);
		}
		if (e >= AIRCRAFT_ENGINES_INDEX && (AircraftVehInfo(e)->subtype & AIR_CTOL) == 0) {
			GetRotorOverrideSprite(e, nullptr, true);
			GetRotorOverrideSprite(e, v, false);
		}
		RestoreFixtureEngines();
	}
	FireVehicleTrigger(_fix_train[0], 1);
	FireVehicleTrigger(_fix_train[0], 4);
	RestoreFixtureEngines();

	for (uint c = 0; c < CountStationClasses(); c++) {
		for (uint i = 0; i < GetNumCustomStations(c); i++) {
			const StationSpec *spec = GetCustomStationSpec(c, i);
			if (spec == nullptr) continue;
			for (int t = -1; t < 6; t++) {
				const Station *st = t < 0 ? nullptr : _fix_station;
				const uint32 tile = t < 0 ? 0xFFFFFFFF : _fix_station_tiles[t];
				ResolveStationSpriteBase(spec, st, tile);
				ResolveStationGroundSpriteBase(spec, st, tile);
				for (uint16 cb : {0x13, 0x14, 0x24})
					RunStationCallback(cb, 0x02110000, 0, spec, st, tile);
			}
			for (uint layout = 0; layout < 10; layout++)
				GetStationSpecLayout(spec, layout, layout & 1);
			for (uint platforms = 1; platforms <= 8; platforms++)
				for (uint length = 1; length <= 8; length++)
					GetStationSpecPlatformLayout(spec, platforms, length);
		}
	}
}

/** Every stored text fetched in two languages and formatted; then the input's first bytes stored as a text of both
 * schemes and fetched again. */
static void FetchTexts(const uint8 *data, size_t size)
{
	static char buf[1024];
	for (const char *lang : {"en_GB", "de_DE", "en_US"}) {
		SelectBSXLanguage(lang);
		for (uint i = 0; i < CountBSXStrings(); i++) {
			if (std::strlen(GetBSXString(i)) >= 0x10000) abort();
			GetString(buf, (StringId)(0xE000 + i), lastof(buf));
		}
	}
	SelectBSXLanguage("en_GB");
	std::string text(reinterpret_cast<const char *>(data), std::min<size_t>(size, 200));
	for (uint8 lang : {(uint8)0x01, (uint8)0x7F, (uint8)(size > 0 ? data[0] : 0)}) {
		for (bool scheme : {false, true}) {
			uint16 id = StoreBSXString(0x5A5A5A5A, (uint16)(0xD000 + lang), lang, scheme, text.c_str(), STR_3048_UNKNOWN_TEXT);
			if (id >= 0xE000) GetString(buf, id, lastof(buf));
		}
	}
	GetString(buf, FindBSXStringId(0x5A5A5A5A, 0xD001), lastof(buf));
}

/** The input's bytes read as a sound data block and as an import block; then every extension sound started and mixed. */
static void ReadAndPlaySounds(const uint8 *data, size_t size, size_t file_size, uint slot)
{
	const uint bank = GetBankSoundCount();
	for (uint id = bank; id < CountSoundEffects(); id++) {
		const SoundEntry *se = GetSoundEffectEntry(id);
		if (se->file_size == 0 || (se->file_offset >> 24) != slot) continue;
		if ((se->file_offset & 0xFFFFFF) + (uint64)se->file_size > file_size) abort();
	}
	const uint before = CountSoundEffects();
	LoadBSXSound(data, size, 0);
	ImportBSXSound(data, size);
	for (uint id = before; id < CountSoundEffects(); id++) {
		const SoundEntry *se = GetSoundEffectEntry(id);
		if (se->file_size > size) abort();
	}
	for (uint id = bank; id < before; id++)
		StartSoundSample((SoundID)id, 0, 128);
	static int16 mixed[2 * 256];
	MixActiveChannels(mixed, 256);
	ResetSoundChannels();
}

static std::string _game_dir;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	std::string self = *argc > 0 ? (*argv)[0] : "";
	size_t slash = self.rfind('/');
	_game_dir = (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/../game/";
	/* The loader prints a line for every refused file; keep the fuzzer's output readable. */
	if (freopen("/dev/null", "w", stdout) == nullptr) return 0;
	BuildFixtureWorld(_game_dir);
	/* As the sound driver sets it when it opens. */
	SetMixerRate(11025);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	static std::string dir = [] {
		std::string tmpl = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/corvane-fuzz-bsx-XXXXXX";
		std::string d = mkdtemp(tmpl.data());
		/* The base sounds come first in the pool: a copy of the game's bank beside the fuzzed file. */
		std::string bank = _game_dir + "data/fxbank.cat";
		std::string copy = "cp '" + bank + "' '" + d + "/fxbank.cat' 2>/dev/null";
		if (std::system(copy.c_str()) != 0) {
			FILE *empty = fopen((d + "/fxbank.cat").c_str(), "wb");
			if (empty != nullptr) fclose(empty);
		}
		return d + "/";
	}();
	_directories.data_dir = dir.data();
	static bool bank_loaded = [] {
		LoadSoundBank("fxbank.cat");
		return true;
	}();
	(void)bank_loaded;
	if (size == 0) return 0;

	BSXConfigEntry entry{};
	entry.filename = strdup("f.bsx");
	size_t pos = 1;
	entry.num_params = data[0] % 9;
	for (uint i = 0; i < entry.num_params; i++, pos += 4) {
		if (pos + 4 > size) return free(entry.filename), 0;
		entry.param[i] = (uint32)data[pos] | (uint32)data[pos + 1] << 8 | (uint32)data[pos + 2] << 16 | (uint32)data[pos + 3] << 24;
	}
	const size_t file_size = size - pos;
	FILE *f = fopen((dir + "f.bsx").c_str(), "wb");
	if (f == nullptr) return free(entry.filename), 0;
	fwrite(data + pos, 1, file_size, f);
	fclose(f);

	ReadBSXFileDetails(&entry, false);
	BSXConfigEntry as_static = entry;
	as_static.filename = strdup("f.bsx");
	as_static.name = nullptr;
	as_static.info = nullptr;
	as_static.flags = 0;
	ReadBSXFileDetails(&as_static, true);

	InitSpriteHeap();
	entry.flags &= (uint8)~(BSX_CFG_NOT_FOUND | BSX_CFG_DAMAGED);
	_bsx_game_list = &entry;
	const uint slot = 10;
	LoadAllBSXFiles(9000, slot);
	_bsx_game_list = nullptr;

	for (uint id = 0; id < MAX_SPRITES; id++) {
		uint32 loc = _sprite_location[id];
		if ((loc >> 24) == slot && (loc & 0xFFFFFF) >= file_size) abort();
	}
	const StationSpec *first_spec = nullptr;
	for (uint c = 0; c < CountStationClasses() && first_spec == nullptr; c++)
		for (uint i = 0; i < GetNumCustomStations(c) && first_spec == nullptr; i++)
			first_spec = GetCustomStationSpec(c, i);
	for (uint i = 0; i < GetSpriteGroupCount(); i++) {
		for (uint32 bits : {0u, 1u, 0x5A5A5A5Au, 0xFFFFFFFFu}) {
			_fuzz_bits = bits;
			SpriteGroupResolver r{};
			r.trigger = (uint8)(bits & 0x7F);
			r.GetRandomBits = [](const SpriteGroupResolver *) { return _fuzz_bits; };
			r.GetTriggers = [](const SpriteGroupResolver *) { return _fuzz_bits >> 8 & 0xFF; };
			r.SetTriggers = [](const SpriteGroupResolver *, uint32) {};
			r.GetVariable = FuzzVariable;
			r.ResolveReal = FuzzResolveReal;
			CheckResolved(ResolveSpriteGroup(GetSpriteGroupByIndex(i), &r));
		}
		_fuzz_bits = i;
		RestoreFixtureEngines();
		ResolveThroughTheWorld(GetSpriteGroupByIndex(i), first_spec);
	}
	AskBoundEnginesAndDesigns();
	FetchTexts(data + pos, file_size);
	ReadAndPlaySounds(data + pos, file_size, file_size, slot);

	FioCloseSlots();
	std::free(entry.filename);
	std::free(entry.name);
	std::free(entry.info);
	std::free(as_static.filename);
	std::free(as_static.name);
	std::free(as_static.info);
	return 0;
}
