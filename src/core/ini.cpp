/** @file ini.cpp Reading, updating and writing the ini document of the configuration file. */
#include "core/ini.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

static IniDocument *NewDocument()
{
	IniDocument *doc = new IniDocument();
	doc->group = nullptr;
	doc->last_group = &doc->group;
	return doc;
}

/** Sections with these names hold plain list entries; every other name makes a value section. */
static IniSectionKind SectionKindOf(std::string_view name)
{
	return (name == "newbsx" || name == "servers" || name == "bans") ? INI_LIST : INI_VALUES;
}

static IniSection *AppendSection(IniDocument *doc, std::string_view name)
{
	IniSection &s = doc->section_store.emplace_back();
	s.next = nullptr;
	s.kind = SectionKindOf(name);
	s.name = std::string(name);
	s.item = nullptr;
	s.last_item = &s.item;
	*doc->last_group = &s;
	doc->last_group = &s.next;
	return &s;
}

static IniEntry *AppendEntry(IniSection *section, std::string_view name)
{
	IniEntry &e = section->entry_store.emplace_back();
	e.next = nullptr;
	e.name = std::string(name);
	*section->last_item = &e;
	section->last_item = &e.next;
	return &e;
}

static bool IsBlank(char c)
{
	return c == ' ' || c == '\t';
}

IniDocument *ini_read_text(std::string_view text)
{
	IniDocument *doc = NewDocument();
	IniSection *section = nullptr;
	std::string comment;

	size_t pos = 0;
	while (pos < text.size()) {
		/* Lines may be of any length: a long line is never cut into a second, bogus entry. */
		size_t end = text.find('\n', pos);
		if (end == std::string_view::npos) end = text.size();
		std::string_view line = text.substr(pos, end - pos);
		pos = end + 1;

		size_t first = 0;
		while (first < line.size() && IsBlank(line[first])) first++;
		line.remove_prefix(first);
		while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || IsBlank(line.back()))) line.remove_suffix(1);

		if (line.empty() || line[0] == ';' || line[0] == '#') {
			comment.append(line);
			comment.push_back('\n');
			continue;
		}

		if (line[0] == '[') {
			std::string_view name;
			if (line.size() >= 2 && line.back() == ']') {
				name = line.substr(1, line.size() - 2);
			} else {
				ShowInfoMessage("ini: invalid group name '%.*s'", (int)line.size(), line.data());
				name = line.substr(1);
			}
			section = AppendSection(doc, name);
			section->comment = std::move(comment);
			comment.clear();
			continue;
		}

		if (section == nullptr) {
			/* Not a setting, but the player's text: it goes back into the file where it stood. */
			ShowInfoMessage("ini: '%.*s' outside of group", (int)line.size(), line.data());
			comment.append(line);
			comment.push_back('\n');
			continue;
		}

		size_t n = 0;
		while (n < line.size() && line[n] != '=' && !IsBlank(line[n])) n++;
		IniEntry *e = AppendEntry(section, line.substr(0, n));
		while (n < line.size() && (line[n] == '=' || IsBlank(line[n]))) n++;
		std::string_view value = line.substr(n);
		if (!value.empty() && value.front() == '"') value.remove_prefix(1);
		if (!value.empty() && value.back() == '"') value.remove_suffix(1);
		e->value = std::string(value);
		e->comment = std::move(comment);
		comment.clear();
	}

	doc->comment = std::move(comment);
	return doc;
}

IniDocument *ini_read_file(const char *path, bool *unreadable)
{
	std::string text;
	bool failed = false;
	FILE *f = fopen(path, "rb");
	if (f != nullptr) {
		char buf[4096];
		size_t got;
		while ((got = fread(buf, 1, sizeof(buf), f)) > 0) text.append(buf, got);
		failed = ferror(f) != 0;
		fclose(f);
	} else {
		failed = errno != ENOENT;
	}
	if (unreadable != nullptr) *unreadable = failed;
	return ini_read_text(text);
}

IniSection *ini_find_group(IniDocument *doc, const char *name, int len)
{
	std::string_view want = len < 0 ? std::string_view(name) : std::string_view(name, (size_t)len);
	for (IniSection *s = doc->group; s != nullptr; s = s->next) {
		if (s->name == want) return s;
	}
	IniSection *s = AppendSection(doc, want);
	s->comment.assign(1, '\n');
	return s;
}

/* Every setting is looked up in a section of hundreds of entries; a fuzzer gains nothing from a callback per entry
 * compared (the names it can learn from the comparison of equal lengths). */
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
IniEntry *ini_find_item(IniSection *section, const char *name, bool create)
{
	/* Lengths first, the bytes only when they agree. */
	const size_t len = strlen(name);
	for (IniEntry *e = section->item; e != nullptr; e = e->next) {
		if (e->name.size() == len && memcmp(e->name.data(), name, len) == 0) return e;
	}
	if (!create) return nullptr;
	return ini_new_item(section, name);
}

IniEntry *ini_new_item(IniSection *section, const char *name, int len)
{
	return AppendEntry(section, len < 0 ? std::string_view(name) : std::string_view(name, (size_t)len));
}

std::string ini_format_document(const IniDocument *doc)
{
	std::string out;
	for (const IniSection *s = doc->group; s != nullptr; s = s->next) {
		out += s->comment;
		out += '[';
		out += s->name;
		out += "]\n";
		for (const IniEntry *e = s->item; e != nullptr; e = e->next) {
			out += e->comment;
			out += e->name;
			if (s->kind == INI_LIST && e->value.empty()) {
				out += '\n';
				continue;
			}
			out += " = ";
			out += e->value;
			out += '\n';
		}
	}
	out += doc->comment;
	return out;
}

bool ini_write_file(const IniDocument *doc, const char *path)
{
	std::string text = ini_format_document(doc);

	/* A configuration reached through a symbolic link is replaced where it really lives, with its permissions. */
	std::string target = path;
	if (char *real = realpath(path, nullptr); real != nullptr) {
		target = real;
		free(real);
	}
	struct stat st;
	bool had_file = stat(target.c_str(), &st) == 0;
	std::string tmp = target + ".tmp";

	FILE *f = fopen(tmp.c_str(), "wb");
	if (f == nullptr) return false;
	if (had_file) fchmod(fileno(f), st.st_mode & 07777);
	bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
	ok = fflush(f) == 0 && ok;
	fsync(fileno(f)); // best effort: not every file system can sync
	ok = fclose(f) == 0 && ok;
	if (ok) ok = rename(tmp.c_str(), target.c_str()) == 0;
	if (!ok) remove(tmp.c_str());
	return ok;
}

void ini_free_document(IniDocument *doc)
{
	delete doc;
}
