/**
 * @file newbsx_actions.cpp The actions that bring sprites and bind them: sprite sets (0x01), groups to engines and
 * station designs (0x03), names (0x04), replacement sets (0x05), replaced base sprites (0x0A), sounds (0x11) and font
 * glyphs (0x12). The sprites they take are the records that follow them in the file.
 */
#include "newbsx/newbsx_loader.h"

#include "gfx/text.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_engines.h"
#include "newbsx/newbsx_sound.h"
#include "newbsx/newbsx_spritegroup.h"
#include "table/strings.h"

#include <cstdlib>

/* 0x01 */
void NewSpriteSet(BSXReader &r)
{
	if (!CheckBSXLength(r.len, 4, "NewSpriteSet")) return;
	BSXLoadedFile *f = _bsx_current_file;
	r.Byte();
	uint8 feature = r.Byte();
	uint num_sets = r.Byte();
	uint num_ents = r.ExtendedByte();
	// The entry count can take more bytes than the four checked above, so the reads are checked
	// again before the file's sprite set is changed.
	if (r.overrun) {
		LogBSXMessage(2, "NewSpriteSet: Invalid special sprite length %u", (uint)r.len);
		return;
	}
	f->spriteset_start = _bsx_next_sprite;
	f->spriteset_feature = feature;
	f->spriteset_numsets = num_sets;
	f->spriteset_numents = num_ents;
	// Counts the sprites that really loaded. For 4 sets of 8 it reaches 32, or stops lower when a
	// record fails, and the failed ID is not used up.
	f->spriteset_registered = 0;
	LogBSXMessage(0, "NewSpriteSet: Loading %u sprites (%u sets of %u) for feature 0x%02X at SpriteID 0x%04X",
	              num_sets * num_ents, num_sets, num_ents, feature, _bsx_next_sprite);
	for (uint i = 0; i < num_sets * num_ents; i++) {
		if (!RegisterBSXSprite(_bsx_next_sprite)) break;
		_bsx_next_sprite++;
		f->spriteset_registered++;
	}
}

/** The cargo number of an action 0x03 entry: 0xFF the purchase list, for stations 0xFE the rest; 32 when invalid. */
static uint MapBSXCargo(uint8 ctype, bool station)
{
	if (ctype == 0xFF) return BSX_CARGO_PURCHASE;
	// 0xFF and 0xFE lie above the cargo range, so they must be told apart before the range check;
	// for a vehicle 0xFE falls through to it and is refused.
	if (station && ctype == 0xFE) return BSX_CARGO_DEFAULT_NA;
	if (ctype >= BSX_NUM_GLOBAL_CARGO) {
		LogBSXMessage(1, "FeatureMapSpriteGroup: Cargo type %u out of range, skipping.", ctype);
		return BSX_NUM_GLOBAL_CARGO;
	}
	return ctype;
}

/* 0x03 */
void FeatureMapSpriteGroup(BSXReader &r)
{
	if (!CheckBSXLength(r.len, 6, "FeatureMapSpriteGroup")) return;
	BSXLoadedFile *f = _bsx_current_file;
	r.Byte();
	uint8 feature = r.Byte();
	uint8 idcount = r.Byte();
	// The top bit asks for an override and the low seven give the number of IDs: 0x83 is an
	// override for 3 IDs.
	const bool wagover = (idcount & 0x80) != 0;
	idcount &= 0x7F;
	if (idcount == 0) {
		LogBSXMessage(0, "FeatureMapSpriteGroup: Feature callbacks not implemented yet.");
		return;
	}
	if (feature > 4) {
		LogBSXMessage(1, "FeatureMapSpriteGroup: Unsupported feature %u, skipping.", feature);
		return;
	}
	/* IDs, the cargo count; then three bytes per cargo entry and the default group. */
	if (!CheckBSXLength(r.len, idcount + 4u, "FeatureMapSpriteGroup")) return;
	// The IDs and cargo entries are read in place through pointers, because the loops below walk
	// them several times; the reader itself moves on to the default group.
	const uint8 *ids = r.data + r.pos;
	r.pos += idcount;
	uint cidcount = r.Byte();
	// Six bytes are fixed: action, feature, ID count, cargo count and the two of the default
	// group. With 2 IDs and 1 cargo entry the action needs 2 + 3 + 6 = 11.
	if (!CheckBSXLength(r.len, idcount + 3u * cidcount + 6u, "FeatureMapSpriteGroup")) return;
	const uint8 *cargo = r.data + r.pos;
	r.pos += 3 * cidcount;
	uint16 def = r.Word();

	/* Every group named must exist before anything is bound. */
	auto group_ok = [&](uint16 groupid) {
		if (groupid < (uint)f->spritegroups_count && f->spritegroups[groupid] != nullptr) return true;
		LogBSXMessage(1, "FeatureMapSpriteGroup: Spriteset 0x%04X out of range 0x%X or empty, skipping.", groupid,
		              (uint)f->spritegroups_count);
		return false;
	};
	// An entry is a cargo byte and a group number, low byte first: the bytes 05 01 name group
	// 0x0105.
	for (uint c = 0; c < cidcount; c++)
		if (!group_ok((uint16)(cargo[3 * c + 1] | cargo[3 * c + 2] << 8))) return;
	if (!group_ok(def)) return;
	auto cargo_group = [&](uint c) { return f->spritegroups[cargo[3 * c + 1] | cargo[3 * c + 2] << 8]; };

	if (feature == 4) {
		for (uint i = 0; i < idcount; i++) {
			StationSpec *spec = f->stations != nullptr ? f->stations[ids[i]] : nullptr;
			if (spec == nullptr) {
				LogBSXMessage(1, "FeatureMapSpriteGroup: Station %u undefined, skipping.", ids[i]);
				continue;
			}
			for (uint c = 0; c < cidcount; c++) {
				uint ctype = MapBSXCargo(cargo[3 * c], true);
				if (ctype < BSX_NUM_GLOBAL_CARGO) spec->spritegroup[ctype] = cargo_group(c);
			}
		}
		// The default group comes in a second pass, and the file ID and local number are set
		// before the design enters its class, so a design found there can be traced to its file.
		for (uint i = 0; i < idcount; i++) {
			StationSpec *spec = f->stations != nullptr ? f->stations[ids[i]] : nullptr;
			if (spec == nullptr) continue;
			spec->spritegroup[BSX_CARGO_DEFAULT] = f->spritegroups[def];
			spec->grfid = f->bsxid;
			spec->localidx = ids[i];
			SetCustomStationSpec(spec);
		}
		return;
	}

	if (f->spriteset_numsets == 0 || f->spritegroups == nullptr) {
		LogBSXMessage(1, "FeatureMapSpriteGroup: No sprite set to work on! Skipping.");
		return;
	}
	const uint first = BSX_FEATURE_FIRST_ENGINE[feature];
	// All IDs are checked first, so one out of range leaves every engine as it was.
	for (uint i = 0; i < idcount; i++) {
		if (ids[i] >= BSX_FEATURE_ENGINE_COUNT[feature]) {
			LogBSXMessage(2, "Id %u for feature 0x%02X is out of bounds.", ids[i], feature);
			return;
		}
	}
	if (wagover) {
		// An override applies behind the engines that the last plain 0x03 action bound; without
		// such a list there is nothing to attach it to.
		if (_bsx_last_engine_count == 0) {
			LogBSXMessage(1, "FeatureMapSpriteGroup: WagonOverride: No engine to do override with.");
			return;
		}
		for (uint i = 0; i < idcount; i++) {
			uint engine = first + ids[i];
			for (uint c = 0; c < cidcount; c++) {
				uint ctype = MapBSXCargo(cargo[3 * c], false);
				if (ctype < BSX_NUM_GLOBAL_CARGO)
					SetWagonOverrideSprites(engine, ctype, cargo_group(c), _bsx_last_engines, _bsx_last_engine_count);
			}
		}
		for (uint i = 0; i < idcount; i++) {
			uint engine = first + ids[i];
			// An engine of feature 3 at the same place in the remembered list overrides itself,
			// which means its rotor: after an action for engine 200, an override for 200 sets
			// rotor sprites.
			if (feature == 3 && i < _bsx_last_engine_count && _bsx_last_engines[i] == engine) {
				SetRotorOverrideSprites(engine, f->spritegroups[def]);
			} else {
				SetWagonOverrideSprites(engine, BSX_CARGO_DEFAULT, f->spritegroups[def], _bsx_last_engines,
				                        _bsx_last_engine_count);
			}
		}
		return;
	}
	// Remembered for the override actions that follow. As this comes after all checks, a refused
	// action keeps the earlier list.
	_bsx_last_engine_count = idcount;
	for (uint i = 0; i < idcount; i++) {
		uint engine = first + ids[i];
		for (uint c = 0; c < cidcount; c++) {
			uint ctype = MapBSXCargo(cargo[3 * c], false);
			if (ctype < BSX_NUM_GLOBAL_CARGO) SetCustomEngineSprites(engine, ctype, cargo_group(c));
		}
		_bsx_last_engines[i] = (uint8)engine;
	}
	for (uint i = 0; i < idcount; i++) {
		uint engine = first + ids[i];
		SetCustomEngineSprites(engine, BSX_CARGO_DEFAULT, f->spritegroups[def]);
		SetEngineBSX(engine, f);
	}
}

/* 0x04 */
void FeatureNewName(BSXReader &r)
{
	if (!CheckBSXLength(r.len, 6, "FeatureNewName")) return;
	BSXLoadedFile *f = _bsx_current_file;
	r.Byte();
	uint8 feature = r.Byte();
	uint8 lang = r.Byte();
	uint num = r.Byte();
	const bool wide = (lang & 0x80) != 0;
	// The top bit of the language byte makes the first ID two bytes wide; it is masked off below
	// to leave the language.
	uint id = wide ? r.Word() : r.Byte();
	const bool new_scheme = f->version > 6;
	lang &= 0x7F;
	// The texts name consecutive IDs. The ID advances in the loop header, so a skipped text still
	// uses up its number, and after 0xFFFF comes 0.
	for (uint n = 0; n < num && r.Left() > 0; n++, id = (id + 1) & 0xFFFF) {
		std::string text;
		if (!ReadBSXText(r, &text)) {
			LogBSXMessage(2, "FeatureNewName: text without its end, skipping the rest.");
			return;
		}
		// With its closing zero a text must stay below 128 bytes: 126 bytes of text pass, 127 do
		// not.
		if (text.size() + 1 >= 128) {
			LogBSXMessage(1, "FeatureNewName: text 0x%X of 128 bytes or more, skipping.", id);
			continue;
		}
		if (feature <= 3) {
			uint engine = id < BSX_FEATURE_ENGINE_COUNT[feature] ? BSX_FEATURE_FIRST_ENGINE[feature] + id : id;
			if (engine < NUM_ENGINES) {
				uint16 str = StoreBSXString(f->bsxid, (uint16)id, lang, new_scheme, text.c_str(), (uint16)(0x8000 + engine));
				/* A full table stores nothing: the engine keeps the name it has. */
				if (str != STR_0006_NAME_OF_A_VOID) SetCustomEngineName(engine, str);
			} else {
				StoreBSXString(f->bsxid, (uint16)id, lang, new_scheme, text.c_str(), STR_3048_UNKNOWN_TEXT);
			}
			continue;
		}
		// The high byte chooses what is named and the low byte which design: 0xC403 names the
		// class of design 3, 0xC503 the design itself.
		switch (id >> 8) {
		case 0xC4:
		case 0xC5: {
			StationSpec *spec = f->stations != nullptr ? f->stations[id & 0xFF] : nullptr;
			if (spec == nullptr) {
				LogBSXMessage(1, "FeatureNewName: Attempt to name undefined station 0x%X, ignoring.", id & 0xFF);
				break;
			}
			uint16 str = StoreBSXString(f->bsxid, (uint16)id, lang, new_scheme, text.c_str(), STR_3048_UNKNOWN_TEXT);
			if (str == STR_0006_NAME_OF_A_VOID) break;
			if ((id >> 8) == 0xC4) {
				if (spec->sclass < STAT_CLASS_MAX) SetStationClassName(spec->sclass, str);
			} else {
				spec->name = str;
			}
			break;
		}
		case 0xC9:
		case 0xD0:
		case 0xDC: StoreBSXString(f->bsxid, (uint16)id, lang, new_scheme, text.c_str(), STR_3048_UNKNOWN_TEXT); break;
		default: LogBSXMessage(1, "FeatureNewName: Unsupported ID (0x%04X)", id); break;
		}
	}
}

/* 0x05 */
void GraphicsNew(BSXReader &r)
{
	if (!CheckBSXLength(r.len, 2, "GraphicsNew")) return;
	r.Byte();
	uint8 type = r.Byte();
	uint num = r.ExtendedByte();
	uint32 replace = 0; // the first base sprite replaced; 0: new SpriteIDs
	uint32 *base = nullptr;
	// A wrong sprite count returns before any sprite is registered. Accepted types either get new
	// IDs, with the first kept in *base, or overwrite a fixed range from replace on.
	switch (type) {
	case 0x04:
		if (num != 112 && num != 240) {
			LogBSXMessage(1, "GraphicsNews: Signal graphics sprite count must be 112 or 240, skipping.");
			return;
		}
		base = &_bsx_signal_base;
		break;
	case 0x05:
		if (num != 48) {
			LogBSXMessage(1, "GraphicsNews: Catenary graphics sprite count must be 48, skipping.");
			return;
		}
		replace = 5588;
		break;
	case 0x06:
		if (num != 74) {
			LogBSXMessage(1, "GraphicsNews: Foundation graphics sprite count must be 74, skipping.");
			return;
		}
		replace = 5452;
		break;
	case 0x08:
		if (num != 65) {
			LogBSXMessage(1, "GraphicsNews: Canal graphics sprite count must be 65, skipping.");
			return;
		}
		replace = 5387;
		break;
	case 0x0D:
		if (num != 16) {
			LogBSXMessage(1, "GraphicsNews: Coast graphics sprite count must be 16, skipping.");
			return;
		}
		base = &_bsx_coast_base;
		break;
	default:
		LogBSXMessage(1, "GraphicsNew: Custom graphics (type 0x%02X) sprite block of length %u (unimplemented, ignoring).",
		              type, num);
		return;
	}
	if (base != nullptr) {
		*base = _bsx_next_sprite;
		for (uint i = 0; i < num && RegisterBSXSprite(_bsx_next_sprite); i++)
			_bsx_next_sprite++;
	} else {
		// The condition does all the work. _bsx_next_sprite stays put, as these IDs are not new.
		for (uint i = 0; i < num && RegisterBSXSprite(replace + i); i++) {
		}
	}
}

/* 0x0A */
void SpriteReplace(BSXReader &r)
{
	r.Byte();
	uint num_sets = r.Byte();
	for (uint i = 0; i < num_sets; i++) {
		if (r.Left() < 3) {
			LogBSXMessage(2, "SpriteReplace: set %u lies past the end of the action, skipping the rest.", i);
			return;
		}
		uint num_sprites = r.Byte();
		uint first = r.Word();
		LogBSXMessage(0, "SpriteReplace: [Set %u] Changing %u sprites, beginning with %u", i, num_sprites, first);
		for (uint j = 0; j < num_sprites; j++) {
			// A set of 10 sprites from 4000 replaces 4000 to 4009. The sprites come from the
			// records after this action, so a failure ends the remaining sets too.
			if (!RegisterBSXSprite(first + j)) return;
		}
	}
}

/* 0x11 */
void BSXSound(BSXReader &r)
{
	if (!CheckBSXLength(r.len, 3, "BSXSound")) return;
	r.Byte();
	uint num = r.Word();
	// The count is kept in one byte; without the cap 256 would turn into 0.
	if (num > 255) {
		LogBSXMessage(1, "BSXSound: %u sound blocks, taking the first 255.", num);
		num = 255;
	}
	_bsx_data_blocks = (uint8)num;
	_bsx_data_type = 0;
	BSXLoadedFile *f = _bsx_current_file;
	// Set by the file's first sound action, to the number of effects present before its own; a
	// later action keeps it, so the file's sounds still count from the same start.
	if (f->sound_offset == 0) f->sound_offset = CountSoundEffects();
}

/* 0x12 */
void LoadFontGlyph(BSXReader &r)
{
	r.Byte();
	uint num_def = r.Byte();
	// The length is compared without the action byte: one byte for the number of ranges and four
	// for each, so 2 ranges need 9.
	if (!CheckBSXLength(r.len - 1, 4 * num_def + 1, "LoadFontGlyph")) return;
	for (uint i = 0; i < num_def; i++) {
		uint size = r.Byte();
		uint num_char = r.Byte();
		uint base_char = r.Word();
		// The last character may be 0xFFFF: 16 glyphs from 0xFFF0 end there and pass, 17 do not.
		bool usable = size < NUM_FONTS && base_char + num_char <= 0x10000;
		if (!usable) {
			LogBSXMessage(1, "LoadFontGlyph: range of font size %u from 0x%04X (%u glyphs) unusable, skipping.", size,
			              base_char, num_char);
		}
		for (uint c = 0; c < num_char; c++) {
			if (!usable) {
				/* Its sprites are passed over, so the next range still finds its own. */
				if (!SkipBSXSprite()) return;
				continue;
			}
			if (!RegisterBSXSprite(_bsx_next_sprite)) return;
			// Mapped only once its sprite is in, so a failed record leaves the character as it
			// was.
			MapGlyphSprite((FontSize)size, base_char + c, (SpriteID)_bsx_next_sprite);
			_bsx_next_sprite++;
		}
	}
}
