/** @file ini.h The configuration file: an ini document that is read, updated in place and written back. */
#ifndef CORE_INI_H
#define CORE_INI_H

#include "core/stdafx.h"

#include <deque>
#include <string>
#include <string_view>

enum IniSectionKind : uint8 {
	INI_VALUES = 0, ///< lines are "key = value"
	INI_LIST = 1,   ///< lines are list entries (a name, optionally with a value)
};

/** One line "name = value" of a section. */
struct IniEntry {
	IniEntry *next;
	std::string name;
	std::string value;   ///< never absent when written; may be empty
	std::string comment; ///< comment lines before the entry, each ended by a line feed; empty = none
};

/** One section, opened by its name in square brackets. */
struct IniSection {
	IniSection *next;
	IniSectionKind kind;
	std::string name;
	std::string comment; ///< comment lines before the header, each ended by a line feed; empty = none
	IniEntry *item;      ///< first entry
	IniEntry **last_item;
	std::deque<IniEntry> entry_store; ///< owns the entries
};

/** A whole configuration file. The document owns all its sections and entries. */
struct IniDocument {
	IniSection *group;  ///< first section
	IniSection **last_group;
	std::string comment; ///< comment lines after the last entry
	std::deque<IniSection> section_store; ///< owns the sections
};

/** Parses a configuration text (the whole contents of a file). */
IniDocument *ini_read_text(std::string_view text);
/** Reads and parses a configuration file; a missing or unreadable file gives an empty document. */
/**
 * Reads the file; a missing or unreadable one reads as empty.
 * @param unreadable When given, set to true when the file exists but could not be read whole.
 */
IniDocument *ini_read_file(const char *path, bool *unreadable = nullptr);
/** The first section with that name; when none exists a new one is appended after an empty line. */
IniSection *ini_find_group(IniDocument *doc, const char *name, int len = -1);
/** The first entry with that name; when none exists and create is set, an empty one is appended. */
IniEntry *ini_find_item(IniSection *section, const char *name, bool create);
/** Appends an entry with an empty value. */
IniEntry *ini_new_item(IniSection *section, const char *name, int len = -1);
/** The document as it is written to the file. */
std::string ini_format_document(const IniDocument *doc);
/**
 * Writes the document to the file at path. The text goes to a temporary file beside it which then replaces the
 * old file, so a failed write (full card, power loss) leaves the old configuration intact.
 * @return true when the file was replaced
 */
bool ini_write_file(const IniDocument *doc, const char *path);
/** Rewrites the configuration file: reads it again, updates it from the settings and the extension lists, writes it. */
void ini_save(const char *path);
void ini_free_document(IniDocument *doc);

#endif /* CORE_INI_H */
