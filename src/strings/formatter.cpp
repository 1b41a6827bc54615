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
	{ // imperial
		{10, 4, 0x131}, {1, 0, 0x134}, {1, 0, 0x138}, {1, 0, 0x13B}, {1000, 0, 0x13E}, {1000, 0, 0x141}, {835, 13, 0x144},
	},
	{ // metric
		{1, 0, 0x132}, {1, 0, 0x135}, {1, 0, 0x138}, {1, 0, 0x13B}, {1000, 0, 0x13E}, {1000, 0, 0x141}, {835, 13, 0x144},
	},
	{ // si
		{284, 10, 0x133}, {764, 10, 0x136}, {1000, 0, 0x139}, {1000, 0, 0x13C}, {1, 0, 0x13F}, {1, 0, 0x142}, {1, 0, 0x145},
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
		case 0: return n == 1 ? 0 : 1;
		case 1: return 0;
		case 2: return n <= 1 ? 0 : 1;
		case 3: return (n % 10 == 1 && n % 100 != 11) ? 0 : n != 0 ? 1 : 2;
		case 4: return n == 1 ? 0 : n == 2 ? 1 : 2;
		case 5: return (n % 10 == 1 && n % 100 != 11) ? 0 : (n % 10 >= 2 && (n % 100 < 10 || n % 100 >= 20)) ? 1 : 2;
		case 6: return (n % 10 == 1 && n % 100 != 11) ? 0 : (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20)) ? 1 : 2;
		case 7: return n == 1 ? 0 : (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20)) ? 1 : 2;
		case 8: return n % 100 == 1 ? 0 : n % 100 == 2 ? 1 : (n % 100 == 3 || n % 100 == 4) ? 2 : 3;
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
			for (const char *s = sep; *s != '\0'; s++) *t++ = *s;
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

char *FormatStringBounded(char *buffer, const char *source, const char *source_end, const uint32 *parameters, uint num_parameters, uint casei, const char *last)
{
	assert(buffer <= last);
	*buffer = '\0';
	if (source == nullptr || _format_depth >= MAX_FORMAT_DEPTH) return buffer;
	_format_depth++;

	ParamReader args{parameters, parameters != nullptr ? num_parameters : 0, 0};
	uint pending_case = 0;
	const char *src = source;
	const char *src_end = source_end; // the byte after the text; argument bytes never pass it

	/* Reads the byte argument of a code (which may be 0); false at the end of the text. */
	auto read_byte = [&](uint8 *b) {
		if (src >= src_end) return false;
		*b = (uint8)*src++;
		return true;
	};
	auto take_case = [&]() {
		uint c = pending_case;
		pending_case = 0;
		return c << 24;
	};

	for (;;) {
		if (src >= src_end || *src == '\0') break;
		WChar c;
		size_t l = Utf8Decode(&c, src);
		if (src + l > src_end) break;
		src += l;

		if (c < CTRL_SET_X || c > CTRL_SWITCH_CASE || c == CTRL_SMALL_FONT || c == CTRL_LARGE_FONT) {
			buffer = PutCharIfFits(buffer, c, last);
			continue;
		}

		bool stop = false;
		switch (c) {
			case CTRL_SET_X: {
				uint8 x;
				if (!read_byte(&x)) { stop = true; break; }
				if (buffer + 4 <= last) {
					buffer += Utf8PutChar(buffer, c);
					*buffer++ = (char)x;
				}
				break;
			}
			case CTRL_SET_XY: {
				uint8 x, y;
				if (!read_byte(&x) || !read_byte(&y)) { stop = true; break; }
				if (buffer + 5 <= last) {
					buffer += Utf8PutChar(buffer, c);
					*buffer++ = (char)x;
					*buffer++ = (char)y;
				}
				break;
			}
			case CTRL_VERSION:
				buffer = strecpy(buffer, GAME_VERSION_TEXT, last);
				break;
			case CTRL_STATION_ICONS: {
				uint32 bits = args.Next();
				for (uint i = 0; i < 5; i++) {
					if ((bits & (1u << i)) && buffer + 3 <= last) buffer += Utf8PutChar(buffer, 0xE294 + i);
				}
				break;
			}
			case CTRL_INDUSTRY_NAME: {
				uint32 index = args.Next();
				uint cs = take_case();
				const Industry *ind = GetIndustry(index);
				if (ind == nullptr || !IsValidIndustry(ind) || ind->town == nullptr) break;
				uint32 p[2] = {ind->town->index, GetIndustrySpec(ind->type)->name};
			    buffer = FormatNested(buffer, STR_2061_INDUSTRY_NAME_BUILT_BY | cs, p, 2, last);
			    break;
			}
			case CTRL_WAYPOINT_NAME: {
				const Waypoint *wp = GetWaypoint(args.Next());
				if (wp == nullptr) break;
				if (wp->string != 0) {
					buffer = FormatNested(buffer, wp->string, nullptr, 0, last);
				} else {
					uint32 p[2] = {wp->town_index, (uint32)wp->town_cn + 1};
					buffer = FormatNested(buffer, wp->town_cn == 0 ? 0x435 : 0x436, p, 2, last);
				}
				break;
			}
			case CTRL_STATION_NAME: {
				const Station *st = GetStation(args.Next());
				if (st == nullptr) break;
				if (!IsValidStation(st) || st->town == nullptr) {
				    buffer = FormatNested(buffer, STR_881B_REMOVED_STATION, nullptr, 0, last);
			    } else {
					uint32 p[2] = {st->town->townnametype, st->town->townnameparts};
					buffer = FormatNested(buffer, st->string_id, p, 2, last);
				}
				break;
			}
			case CTRL_TOWN_NAME: {
				const Town *t = GetTown(args.Next());
				if (t == nullptr || !IsValidTown(t)) break;
				uint32 p[1] = {t->townnameparts};
				buffer = FormatNested(buffer, t->townnametype, p, 1, last);
				break;
			}
			case CTRL_MONEY_COMPACT:
				buffer = FormatMoneyAmount(buffer, GetCurrentCurrency(), (int32)args.Next(), true, last);
				break;
			case CTRL_MONEY:
				buffer = FormatMoneyAmount(buffer, GetCurrentCurrency(), (int32)args.Next(), false, last);
				break;
			case CTRL_MONEY_COMPACT_64:
			case CTRL_MONEY_64: {
				uint64 lo = args.Next();
				uint64 hi = args.Next();
				buffer = FormatMoneyAmount(buffer, GetCurrentCurrency(), (int64)(lo | (hi << 32)), c == CTRL_MONEY_COMPACT_64, last);
				break;
			}
			case CTRL_CARGO_LONG: {
				uint32 cargo = args.Next();
				uint32 amount = args.Next();
				uint cs = take_case();
			    StringId s = cargo == 255 ? STR_884D_N_A : cargo < NUM_CARGO ? _cargoc[cargo].name_second : 0;
			    buffer = FormatNested(buffer, s | cs, &amount, 1, last);
				break;
			}
			case CTRL_CARGO_SHORT: {
				uint32 cargo = args.Next();
				uint32 amount = args.Next();
				uint cs = pending_case;
				pending_case = 0;
				if (cargo >= NUM_CARGO) break;
				StringId unit = GetCargoUnitString(cargo);
				if (unit == 0x385) {
					buffer = FormatQuantity(buffer, GetUnitSystem().weight_long, amount, cs, last);
				} else if (unit == 0x386) {
					buffer = FormatQuantity(buffer, GetUnitSystem().volume_long, amount, cs, last);
				} else {
					buffer = FormatGroupedNumber(buffer, (int32)amount, last);
					buffer = strecpy(buffer, " ", last);
					buffer = CopyPackText(buffer, unit, last);
				}
				break;
			}
			case CTRL_POWER: buffer = FormatQuantity(buffer, GetUnitSystem().power, args.Next(), take_case() >> 24, last); break;
			case CTRL_VOLUME_LONG: buffer = FormatQuantity(buffer, GetUnitSystem().volume_long, args.Next(), take_case() >> 24, last); break;
			case CTRL_VOLUME_SHORT: buffer = FormatQuantity(buffer, GetUnitSystem().volume_short, args.Next(), take_case() >> 24, last); break;
			case CTRL_WEIGHT_LONG: buffer = FormatQuantity(buffer, GetUnitSystem().weight_long, args.Next(), take_case() >> 24, last); break;
			case CTRL_WEIGHT_SHORT: buffer = FormatQuantity(buffer, GetUnitSystem().weight_short, args.Next(), take_case() >> 24, last); break;
			case CTRL_FORCE: buffer = FormatQuantity(buffer, GetUnitSystem().force, args.Next(), take_case() >> 24, last); break;
			case CTRL_SPEED: buffer = FormatQuantity(buffer, GetUnitSystem().speed, args.Next(), take_case() >> 24, last); break;
			case CTRL_DATE_TINY: {
				DateParts d;
				SplitDate((DayNumber)args.Next(), &d);
				char tmp[32];
				snprintf(tmp, sizeof(tmp), " %02i-%02i-%04i", d.day, d.month + 1, (int)d.year);
				buffer = strecpy(buffer, tmp, last);
				break;
			}
			case CTRL_DATE_SHORT: {
				DateParts d;
				SplitDate((DayNumber)args.Next(), &d);
				buffer = CopyPackText(buffer, (StringId)(0x373 + d.month), last);
				buffer = strecpy(buffer, " ", last);
				buffer = FormatPlainNumber(buffer, d.year, last);
				break;
			}
			case CTRL_DATE_LONG: {
				DateParts d;
				SplitDate((DayNumber)args.Next(), &d);
				buffer = CopyPackText(buffer, (StringId)(0x1CE + d.day), last);
				buffer = strecpy(buffer, " ", last);
				buffer = CopyPackText(buffer, (StringId)(0x182 + d.month), last);
				buffer = strecpy(buffer, " ", last);
				buffer = FormatPlainNumber(buffer, d.year, last);
				break;
			}
			case CTRL_SUBSTR_1:
			case CTRL_SUBSTR_2:
			case CTRL_SUBSTR_3:
			case CTRL_SUBSTR_4:
			case CTRL_SUBSTR_5: {
				uint n = c - CTRL_SUBSTR_1 + 1;
				uint32 id = args.Next();
				buffer = FormatNested(buffer, (id & 0xFFFF) | take_case(), args.Rest(), args.RestCount(), last);
				args.Skip(n);
				break;
			}
			case CTRL_SKIP_PARAM:
				args.Next();
				break;
			case CTRL_SUBSTR: {
				uint32 id = args.Next();
				buffer = FormatNested(buffer, (id & 0xFFFF) | take_case(), args.Rest(), args.RestCount(), last);
				break;
			}
			case CTRL_NUMBER_GROUPED: buffer = FormatGroupedNumber(buffer, (int32)args.Next(), last); break;
			case CTRL_NUMBER: buffer = FormatPlainNumber(buffer, (int32)args.Next(), last); break;
			case CTRL_INLINE_STRING: {
				if (src >= src_end || *src == '\0') { stop = true; break; }
				WChar id;
				size_t il = Utf8Decode(&id, src);
				if (src + il > src_end) { stop = true; break; }
				src += il;
				buffer = FormatNested(buffer, id & 0xFFFF, args.Rest(), args.RestCount(), last);
				break;
			}
			case CTRL_PLURAL:
			case CTRL_GENDER: {
				uint8 index;
				if (!read_byte(&index)) { stop = true; break; }
				uint form;
				if (c == CTRL_PLURAL) {
					int32 v = (int32)args.At(index);
					form = GetPluralForm(GetCurrentPluralRule(), v < 0 ? 0u - (uint32)v : (uint32)v);
				} else {
					uint slen;
					const char *s = FindLanguagePackString((StringId)args.At(index), &slen);
					form = 0;
					if (s != nullptr && slen >= 4) {
						WChar g;
						size_t gl = Utf8Decode(&g, s);
						if (g == CTRL_GENDER_INDEX && gl == 3) form = (uint8)s[3];
					}
				}
				const char *text;
				uint len;
				const char *after = PickChoiceFromList(src, src_end, form, &text, &len);
				if (after == nullptr) { stop = true; break; }
				if (text != nullptr) buffer = CopyChoiceText(buffer, text, len, last);
				src = after;
				break;
			}
			case CTRL_GENDER_INDEX: {
				uint8 g;
				if (!read_byte(&g)) stop = true;
				break;
			}
			case CTRL_ARG_INDEX: {
				uint8 i;
				if (!read_byte(&i)) { stop = true; break; }
				args.pos = i < args.num ? i : args.num;
				break;
			}
			case CTRL_SET_CASE: {
				uint8 cs;
				if (!read_byte(&cs)) { stop = true; break; }
				pending_case = cs;
				break;
			}
			case CTRL_SWITCH_CASE: {
				uint8 n;
				if (!read_byte(&n)) { stop = true; break; }
				const char *chosen = nullptr;
				uint chosen_len = 0;
				for (uint i = 0; i < n && !stop; i++) {
					uint8 cs, hi, lo;
					if (!read_byte(&cs) || !read_byte(&hi) || !read_byte(&lo)) { stop = true; break; }
					uint len = (uint)(hi << 8) | lo;
					if ((size_t)(src_end - src) < len) { stop = true; break; }
					if (chosen == nullptr && cs == casei) {
						chosen = src;
						chosen_len = len;
					}
					src += len;
				}
				if (stop) break;
				if (chosen != nullptr) {
					/* The alternative holds the whole rest of the string. */
					src = chosen;
					src_end = chosen + chosen_len;
				}
				break;
			}
			default: break;
		}
		if (stop) break;
	}

	*buffer = '\0';
	_format_depth--;
	return buffer;
}

char *FormatString(char *buffer, const char *source, const uint32 *parameters, uint casei, const char *last)
{
	if (source == nullptr) return FormatStringBounded(buffer, "", buffer, parameters, NUM_DPARAMS, casei, last);
	return FormatStringBounded(buffer, source, source + strlen(source), parameters, NUM_DPARAMS, casei, last);
}
