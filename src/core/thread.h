/** @file thread.h A thin layer over POSIX threads. */
#ifndef CORE_THREAD_H
#define CORE_THREAD_H

#include "core/stdafx.h"

struct GameThread;
using ThreadProc = void *(*)(void *arg);

/** Starts a joinable thread; null when it cannot be created. */
GameThread *ThreadCreate(ThreadProc proc, void *arg);
/** Waits for the thread, frees the handle and returns the thread's result; a null handle gives null. */
void *ThreadJoin(GameThread *thread);
/** Ends the calling thread. */
[[noreturn]] void ThreadExitSelf();

#endif /* CORE_THREAD_H */
