/** @file depot_windows_test.cpp Whole-game runs through the depot, purchase, vehicle and orders windows by mouse alone. */
#include "support/bmp.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::SplitLines;

namespace {

const char *const CONFIG = "[patches]\nmap_x = 6\nmap_y = 6\nstarting_year = 1990\nrealistic_acceleration = false\nservint_trains = 0\n"
                           "gotodepot = true\n[difficulty]\nvehicle_breakdowns = 0\n";

/** A 64 x 64 flat game: a depot at (9, 20) facing east, stations at (10, 20) and (20, 20), track between them. Its seed
 * decides which engines the first day offers, and so what the purchase list shows last. */
const char *const WORLD = "0 script out.log\n1 flatgame 4252\n3 do CMD_CHEAT_ADD_MONEY 0 4289967296 0\n"
                          "5 do CMD_CONSTRUCT_RAIL_DEPOT 1289 0 2\n"
                          "6 do CMD_CONSTRUCT_RAIL_STATION 1290 65792 0\n"
                          "7 do CMD_CONSTRUCT_RAIL_STATION 1300 65792 0\n"
                          "8 do CMD_LAY_RAIL_LINE 1291 1299 0\n"
                          "10 scrollto 1289\n";

std::string Field(const std::string &line, const std::string &name)
{
	size_t at = line.find(" " + name + "=");
	if (at == std::string::npos) return "";
	at += name.size() + 2;
	return line.substr(at, line.find(' ', at) - at);
}

struct Win {
	int left = -1, top = -1, width = 0, height = 0;
};

/** The last position printed by `windows` of the window of a class and number. */
Win FindWindow(const std::string &out, int cls, long number)
{
	Win w;
	const std::string key = "class=" + std::to_string(cls) + " number=" + std::to_string(number) + " ";
	for (const std::string &l : SplitLines(out)) {
		if (l.rfind("window ", 0) != 0 || l.find(key) == std::string::npos) continue;
		w.left = std::stoi(Field(l, "left"));
		w.top = std::stoi(Field(l, "top"));
		w.width = std::stoi(Field(l, "width"));
		w.height = std::stoi(Field(l, "height"));
	}
	return w;
}

/** A script built up step by step, frames spaced so that every gesture ends before the next begins. */
struct Script {
	std::string text = WORLD;
	int frame = 20;
	void Line(const std::string &l, int gap = 5)
	{
		text += std::to_string(frame) + " " + l + "\n";
		frame += gap;
	}
	void Click(int x, int y, const char *flags = "") { Line("click " + std::to_string(x) + " " + std::to_string(y) + flags); }
	void Drag(int x0, int y0, int x1, int y1)
	{
		Line("drag " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " + std::to_string(y1), 12);
	}
};

corvane_test::RunResult RunScript(GameLayout &game, const Script &s, int extra_frames = 5)
{
	return game.RunScenario(s.text + std::to_string(s.frame + extra_frames) + " end\n");
}

/** The vehicle lines of the last `vehicles` before a marker line of the log, by index. */
std::map<int, std::string> VehiclesBefore(const std::string &log, const std::string &marker)
{
	std::map<int, std::string> found, last;
	for (const std::string &l : SplitLines(log)) {
		if (l.rfind("vehicles today=", 0) == 0) found.clear();
		if (l.rfind("vehicle ", 0) == 0) found[std::stoi(l.substr(8))] = l;
		if (l.find(marker) != std::string::npos) return found;
		last = found;
	}
	return last;
}

int64_t MoneyAt(const std::string &log, const std::string &marker)
{
	int64_t money = -1;
	for (const std::string &l : SplitLines(log)) {
		if (l.rfind("state company=0 ", 0) == 0) money = std::stoll(Field(l, "money"));
		if (l.find(marker) != std::string::npos) break;
	}
	return money;
}

/** The depot opened by a click on its tile, the purchase window by its button, an engine and two wagons bought. */
struct Bought {
	Script script;
	Win depot, purchase, view;
};

Bought BuyATrain(GameLayout &game)
{
	Bought b;
	Script &s = b.script;
	s.Line("shot empty.bmp");
	s.Click(320, 240);
	s.Line("windows");
	auto r = RunScript(game, s);
	EXPECT_TRUE(r.Succeeded()) << r.Describe();
	b.depot = FindWindow(r.out, 18, 1289);
	EXPECT_EQ(b.depot.width, 361);
	EXPECT_EQ(b.depot.height, 122);
	const Win &d = b.depot;

	s.Click(d.left + 30, d.top + 116);
	s.Line("windows");
	r = RunScript(game, s);
	b.purchase = FindWindow(r.out, 19, 1289);
	EXPECT_EQ(b.purchase.width, 228);
	EXPECT_EQ(b.purchase.height, 180);
	const Win &p = b.purchase;

	/* The first engine (selected on opening), then the first wagon: the list's four rows scroll by the arrow. */
	s.Click(p.left + 100, p.top + 33);
	s.Click(p.left + 40, p.top + 174);
	s.Line("windows");
	s.Line("engines");
	r = RunScript(game, s);
	b.view = FindWindow(r.out, 13, 1024);
	int engines = 0;
	for (const std::string &l : SplitLines(game.Read("out.log"))) {
		if (l.find(" type=train railtype=0 wagon=0 ") != std::string::npos && Field(l, "avail") == "0xFF") engines++;
	}
	EXPECT_GT(engines, 3);
	for (int i = 0; i < engines - 3; i++)
		s.Click(p.left + 221, p.top + 76);
	s.Click(p.left + 100, p.top + 26 + 3 * 14 + 7);
	s.Click(p.left + 40, p.top + 174);
	s.Click(p.left + 40, p.top + 174);
	s.Line("shot bought.bmp");
	s.Line("vehicles");
	s.Line("state");
	s.Line("echo bought");
	return b;
}

} // namespace

/* A depot opened by clicking its tile; a train bought through the purchase window (wagons join it); its last wagon
 * dragged into a chain of its own and back, then onto the sell button; the start flag sends the train off. */
TEST(DepotWindowsWholeGame, BuyAssembleSellAndStart)
{
	GameLayout game;
	game.Write("corvane.cfg", CONFIG);
	Bought b = BuyATrain(game);
	ASSERT_GE(b.view.left, 0) << "buying the engine opened its view";
	Script &s = b.script;
	const Win &d = b.depot;
	s.Drag(d.left + 95, d.top + 21, d.left + 60, d.top + 35);
	s.Line("vehicles");
	s.Line("echo split");
	s.Drag(d.left + 66, d.top + 35, d.left + 111, d.top + 21);
	s.Line("vehicles");
	s.Line("echo joined");
	s.Drag(d.left + 95, d.top + 21, d.left + 333, d.top + 30);
	s.Line("vehicles");
	s.Line("state");
	s.Line("echo sold");
	s.Click(d.left + 17, d.top + 21);
	s.Line("vehicle 1024", 150);
	s.Line("vehicle 1024");
	auto r = RunScript(game, s);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::string log = game.Read("out.log");

	auto bought = VehiclesBefore(log, "bought");
	ASSERT_EQ(bought.size(), 3u) << log;
	for (auto &[index, line] : bought)
		EXPECT_EQ(Field(line, "head"), "1024") << line;
	EXPECT_EQ(Field(bought[1024], "engine"), "7");
	EXPECT_EQ(Field(bought[1025], "engine"), "27");

	auto split = VehiclesBefore(log, "split");
	EXPECT_EQ(Field(split[1026], "head"), "1026") << "the last wagon heads a chain of its own";
	EXPECT_EQ(Field(split[1025], "head"), "1024");
	auto joined = VehiclesBefore(log, "joined");
	EXPECT_EQ(Field(joined[1026], "head"), "1024") << "and joins the train again at its end";

	auto sold = VehiclesBefore(log, "sold");
	EXPECT_EQ(sold.count(1026), 0u) << "sold";
	EXPECT_EQ(sold.size(), 2u);
	const int64_t value = std::stoll(Field(bought[1026], "value"));
	EXPECT_EQ(MoneyAt(log, "sold"), MoneyAt(log, "bought") + value);

	std::vector<std::string> samples;
	for (const std::string &l : SplitLines(log)) {
		if (l.rfind("vehicle 1024:", 0) == 0) samples.push_back(l);
	}
	ASSERT_GE(samples.size(), 2u);
	EXPECT_NE(Field(samples.back(), "tile"), "9,20") << "the train left its depot: " << samples.back();

	/* The depot's rows show the train. */
	corvane_test::Bmp empty, full;
	ASSERT_TRUE(corvane_test::ReadBmp(game.Read("empty.bmp"), &empty));
	ASSERT_TRUE(corvane_test::ReadBmp(game.Read("bought.bmp"), &full));
	EXPECT_GT(corvane_test::CountDiffering(empty, full, d.left + 20, d.top + 14, d.left + 110, d.top + 28), 50);
}

/* In the orders window of the bought train: go-to orders for two stations by clicks on the map, full load and non-stop
 * toggled on the selected order and back, a skip, a depot order added and deleted; the status bar starts the train,
 * which calls at both stations while its view follows it. */
TEST(DepotWindowsWholeGame, OrdersByClicks)
{
	GameLayout game;
	game.Write("corvane.cfg", CONFIG);
	Bought b = BuyATrain(game);
	Script &s = b.script;
	const Win &v = b.view;
	s.Click(v.left + 240, v.top + 94);
	s.Line("windows");
	auto r = RunScript(game, s);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const Win o = FindWindow(r.out, 16, 1024);
	ASSERT_EQ(o.width, 399);
	ASSERT_EQ(o.height, 88);

	auto go_to = [&] { s.Click(o.left + 185, o.top + 81); };
	auto row = [&](int n) { s.Click(o.left + 20, o.top + 15 + 10 * n + 4); };
	/* After "scrollto T" the tile T is in the middle of the screen; the tile one step along x lies 32 pixels left and
	 * 16 down. */
	go_to();
	s.Click(320 - 32, 240 + 16); // station A at (10, 20), the depot being in the middle
	s.Line("orders 1024");
	s.Line("echo one");
	go_to();
	s.Line("scrollto 1300");
	s.Click(320, 240); // station B
	s.Line("orders 1024");
	s.Line("echo two");
	row(0);
	s.Click(o.left + 238, o.top + 81); // full load
	s.Line("orders 1024");
	s.Line("echo full");
	s.Click(o.left + 238, o.top + 81);
	s.Line("orders 1024");
	s.Line("echo unfull");
	row(1);
	s.Click(o.left + 132, o.top + 81); // non-stop
	s.Line("orders 1024");
	s.Line("echo nonstop");
	s.Click(o.left + 132, o.top + 81);
	row(1);                           // clears the selection: the next order goes to the end
	s.Click(o.left + 26, o.top + 81); // skip
	s.Line("orders 1024");
	s.Line("echo skipped");
	go_to();
	s.Line("scrollto 1289");
	s.Click(320, 240); // the depot
	s.Line("orders 1024");
	s.Line("echo depot");
	row(2);
	s.Click(o.left + 79, o.top + 81); // delete
	s.Line("orders 1024");
	s.Line("echo deleted");
	s.Line("follow 1024");
	s.Click(v.left + 100, v.top + 128); // the status bar starts the train
	s.Line("shot view1.bmp", 40);
	for (int i = 0; i < 40; i++)
		s.Line("orders 1024", 60);
	s.Line("shot view2.bmp");
	r = RunScript(game, s);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::string log = game.Read("out.log");

	/* The order lines printed last before each marker. */
	auto orders_at = [&](const std::string &marker) {
		std::vector<std::string> found, current;
		for (const std::string &l : SplitLines(log)) {
			if (l.rfind("orders 1024: ", 0) == 0) current.clear();
			if (l.rfind("orders 1024 #", 0) == 0) current.push_back(l.substr(l.find(": ") + 2));
			if (l == marker) found = current;
		}
		return found;
	};
	using V = std::vector<std::string>;
	EXPECT_EQ(orders_at("one"), (V{"1/0/0"})) << log;
	EXPECT_EQ(orders_at("two"), (V{"1/0/0", "1/0/1"}));
	EXPECT_EQ(orders_at("full"), (V{"1/4/0", "1/0/1"}));
	EXPECT_EQ(orders_at("unfull"), (V{"1/0/0", "1/0/1"}));
	EXPECT_EQ(orders_at("nonstop"), (V{"1/0/0", "1/8/1"}));
	const V depot = orders_at("depot");
	ASSERT_EQ(depot.size(), 3u);
	EXPECT_EQ(depot[2].substr(0, 4), "2/2/");
	EXPECT_EQ(orders_at("deleted"), (V{"1/0/0", "1/0/1"}));

	std::string skipped;
	std::vector<int> stations;
	for (const std::string &l : SplitLines(log)) {
		if (l == "skipped") break;
		if (l.rfind("orders 1024: ", 0) == 0) skipped = Field(l, "position");
	}
	EXPECT_EQ(skipped, "1");
	bool started = false;
	for (const std::string &l : SplitLines(log)) {
		if (l == "deleted") started = true;
		if (!started || l.rfind("orders 1024: ", 0) != 0) continue;
		const int st = std::stoi(Field(l, "last_station"));
		if (stations.empty() || stations.back() != st) stations.push_back(st);
	}
	ASSERT_GE(stations.size(), 2u) << log;
	EXPECT_NE(std::find(stations.begin(), stations.end(), 0), stations.end()) << "called at station A";
	EXPECT_NE(std::find(stations.begin(), stations.end(), 1), stations.end()) << "called at station B";

	corvane_test::Bmp one, two;
	ASSERT_TRUE(corvane_test::ReadBmp(game.Read("view1.bmp"), &one));
	ASSERT_TRUE(corvane_test::ReadBmp(game.Read("view2.bmp"), &two));
	EXPECT_GT(corvane_test::CountDiffering(one, two, v.left + 3, v.top + 17, v.left + 229, v.top + 119), 100)
	    << "the view follows the train";
}

/* As a new player meets it: track and a depot laid by mouse with the rail toolbar open, the depot opened by a click;
 * the grown window lies wholly on the screen, so its buttons buy a train out of the starting money without moving it. */
TEST(DepotWindowsWholeGame, ANewCompanyBuysItsFirstTrainFromTheToolbarDepot)
{
	GameLayout game;
	const std::string built = "1 newgame 1\n10 move 368 440\n11 key c\n12 move 336 407\n13 key c\n20 click 233 10\n22 click 33 45\n"
	                          "24 drag 416 185 224 281\n36 click 315 45\n40 drag 416 185 384 201\n50 drag 256 265 224 281\n"
	                          "62 click 195 45\n65 drag 416 185 384 201\n80 click 195 45\n82 drag 256 265 224 281\n"
	                          "95 click 147 45\n100 click 320 265\n110 click 320 262\n120 windows\n";
	auto r = game.RunScenario(built + "121 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	long number = -1;
	for (const std::string &l : SplitLines(r.out)) {
		if (l.rfind("window ", 0) == 0 && Field(l, "class") == "18") number = std::stol(Field(l, "number"));
	}
	ASSERT_GE(number, 0) << r.out;
	const Win d = FindWindow(r.out, 18, number);
	EXPECT_EQ(d.height, 122);
	EXPECT_LE(d.top + d.height, 480);
	EXPECT_LE(d.left + d.width, 640);

	std::string script = built + "125 click " + std::to_string(d.left + 30) + " " + std::to_string(d.top + 116) + "\n130 windows\n";
	r = game.RunScenario(script + "131 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const Win p = FindWindow(r.out, 19, number);
	ASSERT_GE(p.left, 0) << "the depot's New Vehicles button opened the purchase list: " << r.out;
	EXPECT_LE(p.top + p.height, 480);
	script += "135 click " + std::to_string(p.left + 40) + " " + std::to_string(p.top + 174) + "\n140 vehicles\n141 state\n142 end\n";
	r = game.RunScenario(script);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	int trains = 0;
	for (const std::string &l : SplitLines(r.out)) {
		if (l.rfind("vehicle ", 0) == 0 && l.find(" type=train") != std::string::npos) trains++;
	}
	EXPECT_EQ(trains, 1) << "the first engine of the list was bought: " << r.out;
}
