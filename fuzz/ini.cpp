/** @file ini.cpp Fuzz target: the configuration file reader, the settings it feeds and the rewrite. */
#include "core/ini.h"
#include "core/settings.h"
#include "core/settings_type.h"

#include <cstdio>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	/* The reader reports faults on standard output; keep the fuzzer's own output readable. */
	static bool quiet = freopen("/dev/null", "w", stdout) != nullptr;
	(void)quiet;

	IniDocument *doc = ini_read_text(std::string_view(reinterpret_cast<const char *>(data), size));
	LoadAllSettings(doc);
	SanitizeLoadedConfig();
	SaveAllSettings(doc);
	std::string text = ini_format_document(doc);
	ini_free_document(doc);

	IniDocument *again = ini_read_text(text);
	LoadAllSettings(again);
	ini_free_document(again);
	return 0;
}
