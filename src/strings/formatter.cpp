/** @file formatter.cpp Expansion of the control codes of a text. */
#include "strings/formatter.h"

#include "core/cargo_table.h"
#include "core/currency.h"
#include "core/date.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "world/station.h"
#include "world/waypoint.h"

#include <cstdio>
#include <cstring>

/** One quantity in one unit system: value * multiplier >> shift shown inside a string. */
struct UnitConversion {
	uint32 multiplier;
	uint8 shift;
	StringId s;
};

struct UnitSystem {
	UnitConversion speed;
	UnitConversion power;
	UnitConversion weight_short;
	UnitConversion weight_long;
	UnitConversion volume_short;
	UnitConversion volume_long;
	UnitConversion force;
};

static constexpr UnitSystem _unit_systems[] = {
    {
        // imperial
        {10, 4, STR_0131_MPH},
        {1, 0, STR_0134_HP},
        {1, 0, STR_0138_T},
        {1, 0, STR_013B_TONNES},
        {1000, 0, STR_013E_L},
        {1000, 0, STR_0141_LITRES},
        {835, 13, STR_0144_KGF},
    },
    {
        // metric
        {1, 0, STR_0132_KM_H},
        {1, 0, STR_0135_HP},
        {1, 0, STR_0138_T},
        {1, 0, STR_013B_TONNES},
        {1000, 0, STR_013E_L},
        {1000, 0, STR_0141_LITRES},
        {835, 13, STR_0144_KGF},
    },
    {
        // si
        {284, 10, STR_0133_M_S},
        {764, 10, STR_0136_KW},
        {1000, 0, STR_0139_KG},
        {1000, 0, STR_013C_KG},
        {1, 0, STR_013F_M3},
        {1, 0, STR_0142_CUBIC_METRES},
        {1, 0, STR_0145_N},
    },
};

static const UnitSystem &GetUnitSystem()
{
	/* Old savegames can carry any value here. */
	uint units = _opt_ptr->units;
	return _unit_systems[units < lengthof(_unit_systems) ? units : 0];
}

static uint _format_depth; ///< Nesting of the call in progress.

/** The parameters of one formatting call and the position of the next one to read. */
struct ParamReader {
	const uint32 *params;
	uint num;
	uint pos;

	uint32 Next()
	{
		uint32 v = (params != nullptr && pos < num) ? params[pos] : 0;
		if (pos < num) pos++;
		return v;
	}
	uint32 At(uint index) const { return (params != nullptr && index < num) ? params[index] : 0; }
	/** The parameters from the current position on. */
	const uint32 *Rest() const { return params != nullptr ? params + pos : nullptr; }
	uint RestCount() const { return num - pos; }
	void Skip(uint n) { pos = (pos + n < num) ? pos + n : num; }
};

uint GetPluralForm(uint rule, uint32 n)
{
	switch (rule) {
	default:
	case 0:
		return n == 1 ? 0 : 1;
	case 1:
		return 0;
	case 2:
		return n <= 1 ? 0 : 1;
	case 3:
		return (n % 10 == 1 && n % 100 != 11) ? 0 : n != 0 ? 1 : 2;
	case 4:
		return n == 1 ? 0 : n == 2 ? 1 : 2;
	case 5:
		return (n % 10 == 1 && n % 100 != 11) ? 0 : (n % 10 >= 2 && (n % 100 < 10 || n % 100 >= 20)) ? 1 : 2;
	case 6:
		return (n % 10 == 1 && n % 100 != 11) ? 0 : (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20)) ? 1 : 2;
	case 7:
		return n == 1 ? 0 : (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20)) ? 1 : 2;
	case 8:
		return n % 100 == 1 ? 0 : n % 100 == 2 ? 1 : (n % 100 == 3 || n % 100 == 4) ? 2 : 3;
	}
}

const char *PickChoiceFromList(const char *list, const char *end, uint index, const char **text, uint *length)
{
	*text = nullptr;
	*length = 0;
	if (list >= end) return nullptr;
	const uint8 *b = (const uint8 *)list;
	uint n = b[0];
	/* The lengths and the texts must lie inside the string. */
	if ((size_t)(end - list) < 1 + (size_t)n) return nullptr;
	const char *p = list + 1 + n;
	for (uint i = 0; i < n; i++) {
		uint len = b[1 + i];
		if ((size_t)(end - p) < len) return nullptr;
		if (i == index) {
			*text = p;
			*length = len;
		}
		p += len;
	}
	return p;
}

/** Writes a number, '-' first when negative, with sep after the digits of 10^9, 10^6 and 10^3. */
static char *FormatNumber(char *buffer, int32 value, const char *sep, const char *last)
{
	char tmp[24];
	char *t = tmp;
	uint32 num = (uint32)value;
	if (value < 0) {
		*t++ = '-';
		num = 0u - num;
	}
	uint32 divisor = 1000000000;
	bool started = false;
	for (uint i = 0; i < 10; i++) {
		uint digit = num / divisor;
		num %= divisor;
		if (digit != 0 || started || i == 9) {
			*t++ = (char)('0' + digit);
			started = true;
		}
		if (started && (i == 0 || i == 3 || i == 6)) {
			for (const char *s = sep; *s != '\0'; s++)
				*t++ = *s;
		}
		divisor /= 10;
	}
	*t = '\0';
	return strecpy(buffer, tmp, last);
}

char *FormatGroupedNumber(char *buffer, int32 value, const char *last)
{
	return FormatNumber(buffer, value, ",", last);
}

char *FormatPlainNumber(char *buffer, int32 value, const char *last)
{
	return FormatNumber(buffer, value, "", last);
}

char *FormatMoneyAmount(char *buffer, const CurrencyEntry *currency, int64 value, bool compact, const char *last)
{
	/* value * rate, saturated: the product of a 64-bit amount and the rate may not fit. */
	int64 rate = currency->rate;
	int64 limit = INT64_MAX / (rate > 0 ? rate : 1);
	uint64 mag;
	bool negative = value < 0;
	if (negative) {
		mag = (value < -limit) ? (uint64)INT64_MAX : (uint64)(-value * rate);
	} else {
		mag = (value > limit) ? (uint64)INT64_MAX : (uint64)(value * rate);
	}

	if (negative) buffer = strecpy(buffer, "-", last);
	if (currency->symbol_pos != 1) buffer = strecpy(buffer, currency->prefix, last);

	const char *letter = "";
	if (compact) {
		if (mag >= 1000000000) {
			mag = (mag + 500000) / 1000000;
			letter = "M";
		} else if (mag >= 1000000) {
			mag = (mag + 500) / 1000;
			letter = "k";
		}
	}

	/* Digits from the right, the separator between groups of three. */
	char sep[5];
	sep[currency->separator != 0 ? Utf8PutChar(sep, currency->separator) : 0] = '\0';
	size_t sep_len = strlen(sep);
	char tmp[96];
	char *t = tmp + sizeof(tmp) - 1;
	*t = '\0';
	uint digits = 0;
	do {
		if (digits != 0 && digits % 3 == 0) {
			t -= sep_len;
			memcpy(t, sep, sep_len);
		}
		*--t = (char)('0' + mag % 10);
		mag /= 10;
		digits++;
	} while (mag != 0);
	buffer = strecpy(buffer, t, last);

	buffer = strecpy(buffer, letter, last);
	if (currency->symbol_pos != 0) buffer = strecpy(buffer, currency->suffix, last);
	return buffer;
}

static const CurrencyEntry *GetCurrentCurrency()
{
	uint c = _opt_ptr->currency;
	return &_currency_table[c < NUM_CURRENCIES ? c : 0];
}

/** A nested string: id (with a case in bits 24-31) and its own parameters. */
static char *FormatNested(char *buffer, uint32 id, const uint32 *params, uint num, const char *last)
{
	/* Ids from parameters may be stale or come from a file: one that cannot be shown shows nothing. */
	if (!IsValidStringId((StringId)(id & 0xFFFF))) return buffer;
	return ResolveStringId(buffer, id, params, last, params != nullptr ? num : 0);
}

/** A quantity shown in the unit system in force through its string. */
static char *FormatQuantity(char *buffer, const UnitConversion &u, uint32 value, uint casei, const char *last)
{
	int64 v = ((int64)(int32)value * u.multiplier) >> u.shift;
	if (v > INT32_MAX) v = INT32_MAX;
	if (v < INT32_MIN) v = INT32_MIN;
	uint32 arg = (uint32)(int32)v;
	return FormatNested(buffer, u.s | (casei << 24), &arg, 1, last);
}

/** Copies the raw text of a language-pack string (month names, units), or nothing when it is missing. */
static char *CopyPackText(char *buffer, StringId id, const char *last)
{
	const char *text = FindLanguagePackString(id, nullptr);
	return strecpy(buffer, text != nullptr ? text : "", last);
}

/** Writes one character when its bytes and the terminator fit; otherwise drops it. */
static char *PutCharIfFits(char *buffer, WChar c, const char *last)
{
	if (buffer + Utf8CharLen(c) > last) return buffer;
	return buffer + Utf8PutChar(buffer, c);
}

/** Copies len raw bytes of a choice text, cut at a character boundary. */
static char *CopyChoiceText(char *buffer, const char *text, uint len, const char *last)
{
	const char *end = text + len;
	while (text < end && *text != '\0') {
		WChar c;
		size_t l = Utf8Decode(&c, text);
		if (text + l > end) break;
		text += l;
		if (buffer + Utf8CharLen(c) > last) break;
		buffer += Utf8PutChar(buffer, c);
	}
	*buffer = '\0';
	return buffer;
}

/** Where one formatting call stands: the output, the rest of the text, the parameters and the pending case. */
struct FormatState {
	char *buffer;
	const char *last;
	const char *src;
	const char *src_end; ///< the byte after the text; argument bytes never pass it
	ParamReader args;
	uint casei;        ///< the case this text was asked for
	uint pending_case; ///< set by CTRL_SET_CASE, used by the next nested string or quantity

	/** Reads the byte argument of a code (which may be 0); false at the end of the text. */
	bool ReadByte(uint8 *b)
	{
		if (src >= src_end) return false;
		*b = (uint8)*src++;
		return true;
	}
	/** The pending case in the bits of a string id that carry it, cleared. */
	uint32 TakeCase()
	{
		uint c = pending_case;
		pending_case = 0;
		return (uint32)c << 24;
	}
};

/* Each group of control codes has its own helper; false from one ends the text (a code cut off by its end). */

/** Cursor positions, which stay in the text for the drawer: the code and its argument bytes. */
static bool FormatPositionCode(FormatState &f, WChar c)
{
	uint8 x, y = 0;
	if (!f.ReadByte(&x)) return false;
	if (c == CTRL_SET_XY && !f.ReadByte(&y)) return false;
	size_t need = c == CTRL_SET_XY ? 5 : 4;
	if (f.buffer + need <= f.last) {
		f.buffer += Utf8PutChar(f.buffer, c);
		*f.buffer++ = (char)x;
		if (c == CTRL_SET_XY) *f.buffer++ = (char)y;
	}
	return true;
}

/** The game's version and the station facility icons. */
static void FormatGlyphCode(FormatState &f, WChar c)
{
	if (c == CTRL_VERSION) {
		f.buffer = strecpy(f.buffer, GAME_VERSION_TEXT, f.last);
		return;
	}
	uint32 bits = f.args.Next();
	for (uint i = 0; i < 5; i++) {
		if ((bits & (1u << i)) && f.buffer + 3 <= f.last) f.buffer += Utf8PutChar(f.buffer, 0xE294 + i);
	}
}

/** Names of industries, waypoints, stations and towns, from their pool index. */
static void FormatNameCode(FormatState &f, WChar c)
{
	switch (c) {
	case CTRL_INDUSTRY_NAME: {
		uint32 index = f.args.Next();
		uint32 cs = f.TakeCase();
		const Industry *ind = GetIndustry(index);
		if (ind == nullptr || !IsValidIndustry(ind) || ind->town == nullptr) return;
		uint32 p[2] = {ind->town->index, GetIndustrySpec(ind->type)->name};
		f.buffer = FormatNested(f.buffer, STR_2061_INDUSTRY_NAME_BUILT_BY | cs, p, 2, f.last);
		return;
	}
	case CTRL_WAYPOINT_NAME: {
		const Waypoint *wp = GetWaypoint(f.args.Next());
		if (wp == nullptr) return;
		if (wp->name_string != 0) {
			f.buffer = FormatNested(f.buffer, wp->name_string, nullptr, 0, f.last);
			return;
		}
		const Town *t = wp->town < GetTownPoolSize() ? GetTown(wp->town) : nullptr;
		uint32 p[2] = {wp->town, (uint32)wp->town_seq + 1};
		if (t == nullptr || !IsValidTown(t)) {
			/* On a map without towns the name is the number alone. */
			p[0] = p[1];
			f.buffer = FormatNested(f.buffer, wp->town_seq == 0 ? STR_0437_WAYPOINT : STR_0438_WAYPOINT, p, 1, f.last);
		} else {
			f.buffer = FormatNested(f.buffer, wp->town_seq == 0 ? STR_0435_WAYPOINT : STR_0436_WAYPOINT, p, 2, f.last);
		}
		return;
	}
	case CTRL_STATION_NAME: {
		const Station *st = GetStation(f.args.Next());
		if (st == nullptr) return;
		if (!IsValidStation(st)) {
			f.buffer = FormatNested(f.buffer, STR_881B_REMOVED_STATION, nullptr, 0, f.last);
		} else if (st->town == nullptr) {
			/* A station that belongs to no town goes by the rest of its name alone. */
			char *start = f.buffer;
			uint32 p[2] = {STR_0006_NAME_OF_A_VOID, 0};
			f.buffer = FormatNested(f.buffer, st->name_string, p, 2, f.last);
			if (f.buffer > start && *start == ' ') {
				memmove(start, start + 1, (size_t)(f.buffer - start - 1));
				*--f.buffer = '\0';
			}
		} else {
			uint32 p[2] = {st->town->name_string, st->town->townnameparts};
			f.buffer = FormatNested(f.buffer, st->name_string, p, 2, f.last);
		}
		return;
	}
	default: { // CTRL_TOWN_NAME
		const Town *t = GetTown(f.args.Next());
		if (t == nullptr || !IsValidTown(t)) return;
		uint32 p[1] = {t->townnameparts};
		f.buffer = FormatNested(f.buffer, t->name_string, p, 1, f.last);
		return;
	}
	}
}

/** Money in the currency in force, from one parameter or two (low word first). */
static void FormatMoneyCode(FormatState &f, WChar c)
{
	int64 value;
	if (c == CTRL_MONEY_COMPACT_64 || c == CTRL_MONEY_64) {
		uint64 lo = f.args.Next();
		uint64 hi = f.args.Next();
		value = (int64)(lo | (hi << 32));
	} else {
		value = (int32)f.args.Next();
	}
	bool compact = c == CTRL_MONEY_COMPACT || c == CTRL_MONEY_COMPACT_64;
	f.buffer = FormatMoneyAmount(f.buffer, GetCurrentCurrency(), value, compact, f.last);
}

/** Cargo amounts: the long form names the cargo, the short form gives the amount in the cargo's unit. */
static void FormatCargoCode(FormatState &f, WChar c)
{
	uint32 cargo = f.args.Next();
	uint32 amount = f.args.Next();
	/* Both forms use up the pending case, whatever they show. */
	uint32 cs = f.TakeCase();
	if (c == CTRL_CARGO_LONG) {
		StringId s = cargo == 255 ? STR_884D_N_A : cargo < NUM_CARGO ? _cargoc[cargo].name_second : 0;
		f.buffer = FormatNested(f.buffer, s | cs, &amount, 1, f.last);
		return;
	}
	if (cargo >= NUM_CARGO) return;
	StringId unit = GetCargoUnitString(cargo);
	if (unit == STR_0385_CARGO_COUNTED_BY_WEIGHT) {
		f.buffer = FormatQuantity(f.buffer, GetUnitSystem().weight_long, amount, cs >> 24, f.last);
	} else if (unit == STR_0386_CARGO_COUNTED_BY_VOLUME) {
		f.buffer = FormatQuantity(f.buffer, GetUnitSystem().volume_long, amount, cs >> 24, f.last);
	} else {
		f.buffer = FormatGroupedNumber(f.buffer, (int32)amount, f.last);
		f.buffer = strecpy(f.buffer, " ", f.last);
		f.buffer = CopyPackText(f.buffer, unit, f.last);
	}
}

/** Physical quantities in the unit system in force. */
static void FormatQuantityCode(FormatState &f, WChar c)
{
	const UnitSystem &u = GetUnitSystem();
	const UnitConversion *conv;
	switch (c) {
	case CTRL_POWER:
		conv = &u.power;
		break;
	case CTRL_VOLUME_LONG:
		conv = &u.volume_long;
		break;
	case CTRL_VOLUME_SHORT:
		conv = &u.volume_short;
		break;
	case CTRL_WEIGHT_LONG:
		conv = &u.weight_long;
		break;
	case CTRL_WEIGHT_SHORT:
		conv = &u.weight_short;
		break;
	case CTRL_FORCE:
		conv = &u.force;
		break;
	default:
		conv = &u.speed;
		break; // CTRL_SPEED
	}
	uint32 value = f.args.Next();
	f.buffer = FormatQuantity(f.buffer, *conv, value, f.TakeCase() >> 24, f.last);
}

/** Dates in their three lengths. */
static void FormatDateCode(FormatState &f, WChar c)
{
	DateParts d;
	SplitDate((DayNumber)f.args.Next(), &d);
	if (c == CTRL_DATE_TINY) {
		char tmp[32];
		snprintf(tmp, sizeof(tmp), " %02i-%02i-%04i", d.day, d.month + 1, (int)d.year);
		f.buffer = strecpy(f.buffer, tmp, f.last);
		return;
	}
	if (c == CTRL_DATE_LONG) {
		f.buffer = CopyPackText(f.buffer, (StringId)(STR_01CF_1ST - 1 + d.day), f.last);
		f.buffer = strecpy(f.buffer, " ", f.last);
		f.buffer = CopyPackText(f.buffer, (StringId)(STR_0182_JANUARY + d.month), f.last);
	} else {
		f.buffer = CopyPackText(f.buffer, (StringId)(STR_0373_JAN + d.month), f.last);
	}
	f.buffer = strecpy(f.buffer, " ", f.last);
	f.buffer = FormatPlainNumber(f.buffer, d.year, f.last);
}

/** Nested strings from a parameter or inline, the skip, and the two plain number forms. */
static bool FormatNestedCode(FormatState &f, WChar c)
{
	switch (c) {
	case CTRL_SKIP_PARAM:
		f.args.Next();
		return true;
	case CTRL_NUMBER_GROUPED:
		f.buffer = FormatGroupedNumber(f.buffer, (int32)f.args.Next(), f.last);
		return true;
	case CTRL_NUMBER:
		f.buffer = FormatPlainNumber(f.buffer, (int32)f.args.Next(), f.last);
		return true;
	case CTRL_INLINE_STRING: {
		if (f.src >= f.src_end || *f.src == '\0') return false;
		WChar id;
		size_t il = Utf8Decode(&id, f.src);
		if (f.src + il > f.src_end) return false;
		f.src += il;
		f.buffer = FormatNested(f.buffer, id & 0xFFFF, f.args.Rest(), f.args.RestCount(), f.last);
		return true;
	}
	default: {
		/* CTRL_SUBSTR leaves the parameters after the id to the text; CTRL_SUBSTR_n uses up n of them. The id keeps
		 * the case it carries in its high bits; a pending case is added to it. */
		uint32 id = f.args.Next();
		f.buffer = FormatNested(f.buffer, id + f.TakeCase(), f.args.Rest(), f.args.RestCount(), f.last);
		if (c != CTRL_SUBSTR) f.args.Skip(c - CTRL_SUBSTR_1 + 1);
		return true;
	}
	}
}

/** Plural and gender choices: a parameter picks one text of the list that follows. */
static bool FormatChoiceCode(FormatState &f, WChar c)
{
	uint8 index;
	if (!f.ReadByte(&index)) return false;
	uint form = 0;
	if (c == CTRL_PLURAL) {
		int32 v = (int32)f.args.At(index);
		form = GetPluralForm(GetCurrentPluralRule(), v < 0 ? 0u - (uint32)v : (uint32)v);
	} else {
		uint slen;
		const char *s = FindLanguagePackString((StringId)f.args.At(index), &slen);
		if (s != nullptr && slen >= 4) {
			WChar g;
			size_t gl = Utf8Decode(&g, s);
			if (g == CTRL_GENDER_INDEX && gl == 3) form = (uint8)s[3];
		}
	}
	const char *text;
	uint len;
	const char *after = PickChoiceFromList(f.src, f.src_end, form, &text, &len);
	if (after == nullptr) return false;
	if (text != nullptr) f.buffer = CopyChoiceText(f.buffer, text, len, f.last);
	f.src = after;
	return true;
}

/** The codes that steer the formatting itself: gender marks, the parameter index and the cases. */
static bool FormatSteeringCode(FormatState &f, WChar c)
{
	uint8 b;
	if (!f.ReadByte(&b)) return false;
	switch (c) {
	case CTRL_GENDER_INDEX:
		return true; // read by the gender choice of whoever nests this text
	case CTRL_ARG_INDEX:
		f.args.pos = b < f.args.num ? b : f.args.num;
		return true;
	case CTRL_SET_CASE:
		f.pending_case = b;
		return true;
	default:
		break; // CTRL_SWITCH_CASE
	}
	const char *chosen = nullptr;
	uint chosen_len = 0;
	for (uint i = 0; i < b; i++) {
		uint8 cs, hi, lo;
		if (!f.ReadByte(&cs) || !f.ReadByte(&hi) || !f.ReadByte(&lo)) return false;
		uint len = (uint)(hi << 8) | lo;
		if ((size_t)(f.src_end - f.src) < len) return false;
		if (chosen == nullptr && cs == f.casei) {
			chosen = f.src;
			chosen_len = len;
		}
		f.src += len;
	}
	if (chosen != nullptr) {
		/* The alternative holds the whole rest of the string. */
		f.src = chosen;
		f.src_end = chosen + chosen_len;
	}
	return true;
}

/** One control code; false ends the text. */
static bool FormatControlCode(FormatState &f, WChar c)
{
	switch (c) {
	case CTRL_SET_X:
	case CTRL_SET_XY:
		return FormatPositionCode(f, c);
	case CTRL_VERSION:
	case CTRL_STATION_ICONS:
		FormatGlyphCode(f, c);
		return true;
	case CTRL_INDUSTRY_NAME:
	case CTRL_WAYPOINT_NAME:
	case CTRL_STATION_NAME:
	case CTRL_TOWN_NAME:
		FormatNameCode(f, c);
		return true;
	case CTRL_MONEY_COMPACT:
	case CTRL_MONEY_COMPACT_64:
	case CTRL_MONEY:
	case CTRL_MONEY_64:
		FormatMoneyCode(f, c);
		return true;
	case CTRL_CARGO_LONG:
	case CTRL_CARGO_SHORT:
		FormatCargoCode(f, c);
		return true;
	case CTRL_POWER:
	case CTRL_VOLUME_LONG:
	case CTRL_VOLUME_SHORT:
	case CTRL_WEIGHT_LONG:
	case CTRL_WEIGHT_SHORT:
	case CTRL_FORCE:
	case CTRL_SPEED:
		FormatQuantityCode(f, c);
		return true;
	case CTRL_DATE_TINY:
	case CTRL_DATE_SHORT:
	case CTRL_DATE_LONG:
		FormatDateCode(f, c);
		return true;
	case CTRL_PLURAL:
	case CTRL_GENDER:
		return FormatChoiceCode(f, c);
	case CTRL_GENDER_INDEX:
	case CTRL_ARG_INDEX:
	case CTRL_SET_CASE:
	case CTRL_SWITCH_CASE:
		return FormatSteeringCode(f, c);
	default:
		return FormatNestedCode(f, c); // CTRL_SUBSTR_1 .. CTRL_INLINE_STRING
	}
}

char *FormatStringBounded(char *buffer, const char *source, const char *source_end, const uint32 *parameters, uint num_parameters,
                          uint casei, const char *last)
{
	assert(buffer <= last);
	*buffer = '\0';
	if (source == nullptr || _format_depth >= MAX_FORMAT_DEPTH) return buffer;
	_format_depth++;

	FormatState f{buffer, last, source, source_end, {parameters, parameters != nullptr ? num_parameters : 0, 0}, casei, 0};
	while (f.src < f.src_end && *f.src != '\0') {
		WChar c;
		size_t l = Utf8Decode(&c, f.src);
		if (f.src + l > f.src_end) break;
		f.src += l;

		if (c < CTRL_SET_X || c > CTRL_SWITCH_CASE || c == CTRL_SMALL_FONT || c == CTRL_LARGE_FONT) {
			f.buffer = PutCharIfFits(f.buffer, c, f.last);
		} else if (!FormatControlCode(f, c)) {
			break;
		}
	}

	*f.buffer = '\0';
	_format_depth--;
	return f.buffer;
}

char *FormatString(char *buffer, const char *source, const uint32 *parameters, uint casei, const char *last)
{
	if (source == nullptr) return FormatStringBounded(buffer, "", buffer, parameters, NUM_DPARAMS, casei, last);
	return FormatStringBounded(buffer, source, source + strlen(source), parameters, NUM_DPARAMS, casei, last);
}
