/*
 * Checks how a driver is selected by name, how its parameters are split and looked up, and how the
 * help text lists the drivers. The selection tests use fake drivers that write to a shared log and
 * parameter list, while the fake kind's two lambdas keep the running driver in one variable. A
 * test can thus read back which driver opened, in what order and with which parameters.
 */
#include <gtest/gtest.h>

#include "platform/driver.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

/* Two fake drivers that record what happens to them. */
std::vector<std::string> _log;
std::vector<std::string> _params;
bool _first_fails = false;

const char *OpenFirst(DriverParams parm)
{
	_log.push_back("open first");
	_params.clear();
	// The list ends at a null pointer, and a null list counts as empty.
	for (; parm != nullptr && *parm != nullptr; parm++) _params.push_back(*parm);
	// An error text means the open failed; null means success.
	return _first_fails ? "no device" : nullptr;
}
void CloseFirst() { _log.push_back("close first"); }
const char *OpenSecond(DriverParams) { _log.push_back("open second"); return nullptr; }
void CloseSecond() { _log.push_back("close second"); }

const DriverOps FIRST = {OpenFirst, CloseFirst};
const DriverOps SECOND = {OpenSecond, CloseSecond};
// The order matters: an empty name tries the entries from the front. The null entry ends the list.
const DriverEntry FAKE_LIST[] = {{"sdl", "First Fake Driver", &FIRST}, {"null", "Second Fake Driver", &SECOND}, {nullptr, nullptr, nullptr}};

const DriverOps *_fake_active;
const DriverKind FAKE_KIND = {FAKE_LIST, "fake", []() { return _fake_active; }, [](const DriverOps *ops) { _fake_active = ops; }};

class DriverTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		_log.clear();
		_params.clear();
		_first_fails = false;
		// A driver left over from an earlier test would be closed by the next selection and add a
		// line to the log.
		_fake_active = nullptr;
	}
};

} // namespace

TEST_F(DriverTest, NameWithParameters)
{
	// The colon ends the name and commas split the rest; "foo=1" stays whole.
	SelectDriverOfKind(FAKE_KIND, "sdl:foo=1,bar");
	EXPECT_EQ(_fake_active, &FIRST);
	EXPECT_EQ(_params, (std::vector<std::string>{"foo=1", "bar"}));

	/* The running driver of the kind is closed before the new one opens. */
	SelectDriverOfKind(FAKE_KIND, "null");
	EXPECT_EQ(_fake_active, &SECOND);
	EXPECT_EQ(_log, (std::vector<std::string>{"open first", "close first", "open second"}));
}

TEST_F(DriverTest, ParameterListIsCutAt31)
{
	std::string name = "sdl:";
	for (int i = 0; i < 40; i++) name += "p" + std::to_string(i) + ",";
	SelectDriverOfKind(FAKE_KIND, name.c_str());
	ASSERT_EQ(_params.size(), MAX_DRIVER_PARAMS);
	// Counting starts at p0, so the 31st and last parameter kept is p30.
	EXPECT_EQ(_params.back(), "p30");
}

TEST_F(DriverTest, EmptyNameTakesTheFirstThatOpens)
{
	_first_fails = true;
	SelectDriverOfKind(FAKE_KIND, "");
	EXPECT_EQ(_fake_active, &SECOND);
	// There is no "close first" here: a driver that failed to open is not closed.
	EXPECT_EQ(_log, (std::vector<std::string>{"open first", "open second"}));
}

TEST_F(DriverTest, FailuresAreFatalWithTheirMessages)
{
	// Names are case-sensitive. The death test runs in a child process, so the state here stays
	// unchanged.
	EXPECT_DEATH(SelectDriverOfKind(FAKE_KIND, "SDL"), "No such fake driver: SDL");
	EXPECT_DEATH(SelectDriverOfKind(FAKE_KIND, "nosuch:x=1"), "No such fake driver: nosuch");
	_first_fails = true;
	EXPECT_DEATH(SelectDriverOfKind(FAKE_KIND, "sdl"), "Unable to load driver sdl\\(First Fake Driver\\). The error was: no device");

	// The shared list won't do here, because its second driver always opens.
	static const DriverOps failing = {[](DriverParams) -> const char * { return "broken"; }, []() {}};
	static const DriverEntry list[] = {{"x", "X", &failing}, {nullptr, nullptr, nullptr}};
	const DriverKind kind = {list, "odd", []() { return _fake_active; }, [](const DriverOps *ops) { _fake_active = ops; }};
	EXPECT_DEATH(SelectDriverOfKind(kind, ""), "Couldn't find any suitable odd driver");
}

TEST(DriverParams, Lookups)
{
	const char *parm[] = {"bufsize=512", "hz", "rate=x", nullptr};
	EXPECT_STREQ(GetDriverParam(parm, "bufsize"), "512");
	// A key without a value gives an empty string, which differs from the null of an absent key.
	EXPECT_STREQ(GetDriverParam(parm, "hz"), "");
	EXPECT_EQ(GetDriverParam(parm, "buf"), nullptr); // a prefix is not a match
	EXPECT_EQ(GetDriverParam(nullptr, "hz"), nullptr);
	EXPECT_TRUE(GetDriverParamBool(parm, "hz"));
	EXPECT_FALSE(GetDriverParamBool(parm, "volume"));
	EXPECT_EQ(GetDriverParamInt(parm, "bufsize", 7), 512);
	EXPECT_EQ(GetDriverParamInt(parm, "volume", 7), 7);
	// The default is for absent keys only; a value that is no number reads as 0.
	EXPECT_EQ(GetDriverParamInt(parm, "rate", 7), 0);
}

TEST(DriverLists, HelpTextListsEveryKind)
{
	char buf[4096] = {};
	ListDriversForHelp(buf, buf + sizeof(buf) - 1);
	std::string s = buf;
	EXPECT_NE(s.find("List of video drivers:\n"), std::string::npos);
	EXPECT_NE(s.find("      null: Null Video Driver\n"), std::string::npos);
	EXPECT_LT(s.find("List of video"), s.find("List of sound"));
	EXPECT_LT(s.find("List of sound"), s.find("List of music"));
	EXPECT_EQ(s.substr(s.size() - 2), "\n\n"); // every list ends with an empty line

	/* A short buffer is filled and terminated, never overrun. */
	char small[40];
	// With no zero bytes beforehand, a terminator found later must come from the call.
	std::memset(small, 'X', sizeof(small));
	char *end = ListDriversForHelp(small, small + sizeof(small) - 1);
	EXPECT_LE(end, small + sizeof(small) - 1);
	EXPECT_EQ(std::strlen(small), (size_t)(end - small));
}
