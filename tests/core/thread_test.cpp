/*
 * Checks that joining a thread waits for its work and hands back its result, with an atomic
 * counter showing what ran.
 */
#include <gtest/gtest.h>

#include "core/thread.h"

#include <atomic>

namespace {

void *Worker(void *arg)
{
	static_cast<std::atomic<int> *>(arg)->fetch_add(1);
	return arg;
}

void *ExitingWorker(void *arg)
{
	static_cast<std::atomic<int> *>(arg)->store(7);
	// Does not return, so there is no result to pass on and the join yields null.
	ThreadExitSelf();
}

} // namespace

TEST(Thread, CreateJoinAndExitSelf)
{
	std::atomic<int> counter{0};
	GameThread *t = ThreadCreate(Worker, &counter);
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(ThreadJoin(t), &counter);
	EXPECT_EQ(counter.load(), 1);

	GameThread *e = ThreadCreate(ExitingWorker, &counter);
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(ThreadJoin(e), nullptr);
	EXPECT_EQ(counter.load(), 7);

	EXPECT_EQ(ThreadJoin(nullptr), nullptr);
}
