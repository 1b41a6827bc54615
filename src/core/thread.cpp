/** @file thread.cpp POSIX thread wrappers. */
#include "core/thread.h"

#include <new>
#include <pthread.h>

// Keeps a pthread id on the heap from creation until the join that deletes it, so a handle can be
// joined only once.
struct GameThread {
	pthread_t id;
};

GameThread *ThreadCreate(ThreadProc proc, void *arg)
{
	GameThread *t = new (std::nothrow) GameThread;
	if (t == nullptr) return nullptr;
	if (pthread_create(&t->id, nullptr, proc, arg) != 0) {
		delete t;
		return nullptr;
	}
	return t;
}

void *ThreadJoin(GameThread *thread)
{
	if (thread == nullptr) return nullptr;
	void *ret = nullptr;
	pthread_join(thread->id, &ret);
	delete thread;
	return ret;
}

void ThreadExitSelf()
{
	// The null passed here is what ThreadJoin then returns for this thread.
	pthread_exit(nullptr);
}
