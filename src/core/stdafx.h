/** @file stdafx.h The few things every module of the game needs: fixed-width types and the fatal-error path. */
#ifndef CORE_STDAFX_H
#define CORE_STDAFX_H

// Consistency checks stay active in every build: a failed one reports file, line, function and expression.
#undef NDEBUG
#include <cassert>
#include <cstddef>
#include <cstdint>

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using uint = unsigned int;
using byte = uint8_t;

#define lengthof(x) (sizeof(x) / sizeof((x)[0]))
/** Address of the last element of an array (the last byte of a text buffer). */
#define lastof(x) (&(x)[lengthof(x) - 1])

#if defined(__GNUC__)
#define CORVANE_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define CORVANE_PRINTF(fmt, args)
#endif

/** The single fatal path: prints the message, closes the video driver and stops the program. */
[[noreturn]] void error(const char *fmt, ...) CORVANE_PRINTF(1, 2);
/** Prints an informational message on standard output. */
void ShowInfoMessage(const char *fmt, ...) CORVANE_PRINTF(1, 2);

#endif /* CORE_STDAFX_H */
