/** @file news_test.cpp The news ring, the news loop and its windows, the message history and the news settings. */
#include "core/date.h"
#include "core/game_frame.h"
#include "core/settings.h"
#include "platform/video_sdl.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "window/input.h"
#include "window/news.h"
#include "window/news_gui.h"
#include "window/statusbar_gui.h"
#include "window/viewport.h"
#include "window_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace window_test;

namespace {

// Drives the news code by hand and checks the global state it leaves behind. The fixture turns
// each topic to full display and empties the ring. A test then puts items in with Add or
// AddNewsItem, calls RunNewsLoop once per step, and reads the ring indices, the news window or the
// status bar data. Clicks go through the real pointer handling. The settings dialog tests build on
// the same fixture. Display values take two bits per topic, from 0 (off) over 1 (summary) to 2
// (full), so 0xAAAAA is the value 2 in ten neighbouring fields.
constexpr uint32 ALL_FULL = 0xAAAAA;

class NewsTest : public WindowFixture {
  protected:
	corvane_test::Scenario *world = nullptr;
	uint32 saved_opt = 0;
	bool saved_sound = false;
	DayNumber start = 0;

	void SetUp() override
	{
		WindowFixture::SetUp();
		world = new corvane_test::Scenario(64, 64);
		_cursor_state.visible = 0;
		saved_opt = _news_display_opt;
		saved_sound = _news_ticker_sound;
		_news_display_opt = ALL_FULL;
		_news_ticker_sound = false;
		// Far beyond the 1990 start date, so items stay without NEWSF_COLOUR until a test lowers
		// the year.
		_patch_settings.colored_news_year = 5000000;
		start = DateFromYearMonthDay(1990, 3, 1);
		ChangeCurrentDate(start);
		ClearNewsRing();
		_statusbar_news_item = NewsEntry{};
	}
	void TearDown() override
	{
		// Windows go before the ring, because an open news window holds a pointer to one of the
		// ring's entries.
		CloseAllWindows();
		ClearNewsRing();
		_statusbar_news_item = NewsEntry{};
		_news_display_opt = saved_opt;
		_news_ticker_sound = saved_sound;
		delete world;
		WindowFixture::TearDown();
	}

	// Packs the item word as AddNewsItem takes it: mode in the low byte, flags from bit 8, topic
	// from bit 16. Mode 1 with flags 2 and topic 3 gives 0x30201. The topic values decide which
	// display setting and age limit apply; a and b end up as the entry's data.
	static void Add(uint topic, uint mode = NEWS_MODE_LARGE, uint flags = 0, uint32 a = 0, uint32 b = 0, uint16 string = STR_0104_NEWS)
	{
		AddNewsItem(string, mode | flags << 8 | topic << 16, a, b);
	}
	static GuiWindow *NewsWindow() { return LookupWindow(WCLS_NEWS, 0); }
	// Gives the entry the window points to, not a copy, so a test can compare it with a slot's
	// address. Null means that no news window is open.
	static const NewsEntry *ShownItem()
	{
		GuiWindow *w = NewsWindow();
		return w == nullptr ? nullptr : WindowData<NewsWindowData>(w).item;
	}
	// The press and the release are decoded in separate passes, so the mouse code sees the button
	// go down and come up again. The release also leaves no held button behind for the next click.
	static void ClickAt(int x, int y)
	{
		HandlePointerEvent(POINTER_MOTION, x, y, 0, false);
		HandlePointerEvent(POINTER_BUTTON_DOWN, x, y, SDL_BUTTON_LEFT, false);
		DecodeMouseButtons();
		HandlePointerEvent(POINTER_BUTTON_UP, x, y, SDL_BUTTON_LEFT, false);
		DecodeMouseButtons();
	}
	/** A few frames of the mouse machine, so that countdowns run. */
	static void Frames(int n)
	{
		for (int i = 0; i < n; i++)
			DecodeMouseButtons();
	}
};

TEST_F(NewsTest, TheRingKeepsTheLast30Items)
{
	// Set before the items are added, since an entry takes over the string parameters at that
	// moment; slot 0 must show 77 later.
	SetDParam(3, 77);
	// Items 0 to 29 fill the slots of the same number. The 31st, with a = 30, wraps round to slot
	// 0 and replaces the first, so the count stays at 30 and the oldest becomes slot 1.
	for (uint i = 0; i < 31; i++)
		Add(NEWS_TOPIC_MISC, NEWS_MODE_LARGE, 0, i);
	EXPECT_EQ(_total_news, 30);
	EXPECT_EQ(_oldest_news, 1);
	EXPECT_EQ(_latest_news, 0);
	EXPECT_EQ(_news_ring[0].data_a, 30u);
	EXPECT_EQ(_news_ring[0].params[3], 77u);
	EXPECT_EQ(_news_ring[0].date, (uint32)start);
	// History positions count back from the newest: position 0 is slot 0, position 29 wraps back
	// to slot 1, and position 30 lies past the oldest item.
	EXPECT_EQ(NewsHistoryIndex(0), 0);
	EXPECT_EQ(NewsHistoryIndex(29), 1);
	EXPECT_EQ(NewsHistoryIndex(30), NEWS_NONE);

	/* Colour from the patch year on. */
	EXPECT_FALSE(_news_ring[0].flags & NEWSF_COLOUR);
	// The game date is in 1990 too, so an equal year is already enough. The coloured item lands in
	// slot 1, and the earlier entry keeps its flags.
	_patch_settings.colored_news_year = 1990;
	Add(NEWS_TOPIC_MISC);
	EXPECT_TRUE(_news_ring[1].flags & NEWSF_COLOUR);

	/* Nothing on the title screen. */
	_play_mode = PM_TITLE;
	// This item is refused, which shows in _latest_news staying at 1 once the play mode is back to
	// normal.
	Add(NEWS_TOPIC_MISC, NEWS_MODE_LARGE, 0, 99);
	_play_mode = PM_NORMAL;
	EXPECT_EQ(_latest_news, 1);
}

TEST_F(NewsTest, AFullRingMovesOnBeforeOverwritingTheShownItem)
{
	Add(NEWS_TOPIC_MISC, NEWS_MODE_LARGE, 0, 100);
	// Slot 0 has to be on screen before the ring fills up, or the last add would not meet a shown
	// item.
	RunNewsLoop();
	ASSERT_EQ(_shown_news_index, 0);
	ASSERT_NE(NewsWindow(), nullptr);
	for (uint i = 1; i < 30; i++)
		Add(NEWS_TOPIC_MISC, NEWS_MODE_LARGE, 0, 100 + i);
	// The ring now holds a = 100 to 129, and this add needs slot 0, to which the window still
	// points. The loop steps to slot 1 first, so the window shows a = 101 when 200 takes over slot
	// 0.
	Add(NEWS_TOPIC_MISC, NEWS_MODE_LARGE, 0, 200);
	EXPECT_EQ(_shown_news_index, 1) << "the oldest was on screen: the loop moved on first";
	ASSERT_NE(ShownItem(), nullptr);
	EXPECT_EQ(ShownItem()->data_a, 101u);
}

TEST_F(NewsTest, AnOffTopicLightsTheReminderAndTheNextTickMovesOn)
{
	// The reminder is kept in the status bar's window data, so the bar must be open before the
	// loop runs.
	GuiWindow *bar = OpenStatusBar();
	SetNewsDisplayValue(NEWS_TOPIC_OWN_ARRIVAL, 0);
	Add(NEWS_TOPIC_OWN_ARRIVAL);
	Add(NEWS_TOPIC_OWN_ARRIVAL);
	RunNewsLoop();
	EXPECT_EQ(_shown_news_index, 0);
	EXPECT_EQ(WindowData<StatusBarData>(bar).reminder, REMINDER_START);
	EXPECT_EQ(NewsWindow(), nullptr);
	// An item of a topic that is off opens no window to wait for, so the very next pass goes on to
	// slot 1.
	RunNewsLoop();
	EXPECT_EQ(_shown_news_index, 1);
	RunNewsLoop();
	EXPECT_EQ(_shown_news_index, 1) << "nothing new";
}

TEST_F(NewsTest, ASummaryTickersAndTheLoopWaitsForIt)
{
	GuiWindow *bar = OpenStatusBar();
	SetNewsDisplayValue(NEWS_TOPIC_ECONOMY, 1);
	SetDParam(0, 1234);
	Add(NEWS_TOPIC_ECONOMY, NEWS_MODE_LARGE, 0, 0, 0, STR_0391_THE_EURO_IS_NOW);
	Add(NEWS_TOPIC_ECONOMY);
	RunNewsLoop();
	// The bar gets an item of its own in _statusbar_news_item, with both the string and the
	// parameters set when the item was added.
	EXPECT_EQ(_statusbar_news_item.string, STR_0391_THE_EURO_IS_NOW);
	EXPECT_EQ(_statusbar_news_item.params[0], 1234u);
	EXPECT_EQ(WindowData<StatusBarData>(bar).ticker_pos, TICKER_START);
	EXPECT_EQ(NewsWindow(), nullptr);
	RunNewsLoop();
	EXPECT_EQ(_shown_news_index, 0) << "the ticker still runs";
	// Ends the scrolling by hand. With the ticker at TICKER_OFF the loop is free to take the
	// second item.
	WindowData<StatusBarData>(bar).ticker_pos = TICKER_OFF;
	RunNewsLoop();
	EXPECT_EQ(_shown_news_index, 1);

	/* Called up again, a summary item shows as a window. */
	ShowNewsItem(0);
	ASSERT_NE(NewsWindow(), nullptr);
	// The topic is still set to summary: asking for an item directly opens a window whatever the
	// display value.
	EXPECT_EQ(ShownItem(), &_news_ring[0]);
}

TEST_F(NewsTest, AnItemExactlyAsOldAsItsTopicAllowsIsStillShown)
{
	struct Case {
		uint topic;
		int age;
		bool shown;
	};
	// Age limits are inclusive: 30 days for vehicle advice and 180 for miscellaneous news. One day
	// more and the item gets no window.
	const Case cases[] = {
	    {NEWS_TOPIC_VEHICLE_ADVICE, 30, true},
	    {NEWS_TOPIC_VEHICLE_ADVICE, 31, false},
	    {NEWS_TOPIC_MISC, 180, true},
	    {NEWS_TOPIC_MISC, 181, false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << "topic " << c.topic << " age " << c.age);
		CloseAllWindows();
		ClearNewsRing();
		// The date goes back before the item is added, because an entry is stamped with the
		// current day. Moving the date on afterwards gives it exactly the age of the case.
		ChangeCurrentDate(start);
		Add(c.topic);
		ChangeCurrentDate(start + c.age);
		RunNewsLoop();
		// An expired item still counts as handled: the index moves on to it although no window
		// opens.
		EXPECT_EQ(_shown_news_index, 0);
		EXPECT_EQ(NewsWindow() != nullptr, c.shown);
	}
}

TEST_F(NewsTest, ShowLastStepsBackFromTheNewestAndWraps)
{
	// With the topic off, three passes run through the items without opening a window, so the
	// replay below begins with no news on screen and the shown index at 2.
	SetNewsDisplayValue(NEWS_TOPIC_MISC, 0);
	for (uint i = 0; i < 3; i++)
		Add(NEWS_TOPIC_MISC, NEWS_MODE_LARGE, 0, i);
	for (uint i = 0; i < 3; i++)
		RunNewsLoop();
	ASSERT_EQ(_shown_news_index, 2);
	// The first call starts at the shown item, slot 2. Later calls step back to 1 and 0, then wrap
	// to the newest, so the fourth gives 2 again.
	for (uint8 expected : {2, 1, 0, 2, 1}) {
		ShowLastNewsMessage();
		EXPECT_EQ(_replayed_news_index, expected);
		ASSERT_NE(ShownItem(), nullptr);
		EXPECT_EQ(ShownItem(), &_news_ring[expected]);
		EXPECT_EQ(ShownItem()->display_ticks, NEWS_WINDOW_TICKS);
	}
	/* The close mark ends the replay: the next call starts at the shown item again. */
	GuiWindow *w = NewsWindow();
	ClickAt(w->left + 5, w->top + 5);
	EXPECT_EQ(NewsWindow(), nullptr);
	EXPECT_EQ(_replayed_news_index, NEWS_NONE);
	ShowLastNewsMessage();
	// The replay had reached slot 1, so going on from there would have given 0. Starting again at
	// 2 proves that the close mark reset it.
	EXPECT_EQ(_replayed_news_index, 2);
}

/** Items about vehicles 5, 6, 5 (second string) and 7 in slots 0-3. */
void FillVehicleItems()
{
	// The vehicle flag makes data_a a vehicle number, which is what DeleteVehicleNews matches. The
	// word is laid out as in Add.
	const uint32 flags = NEWS_MODE_LARGE | NEWSF_ABOUT_VEHICLE << 8 | NEWS_TOPIC_VEHICLE_ADVICE << 16;
	AddNewsItem(STR_0104_NEWS, flags, 5, 0);
	AddNewsItem(STR_0104_NEWS, flags, 6, 0);
	AddNewsItem(STR_0391_THE_EURO_IS_NOW, flags, 5, 0);
	AddNewsItem(STR_0104_NEWS, flags, 7, 0);
}

// Lists the vehicle numbers from newest to oldest, whatever slots they are in. After
// FillVehicleItems it gives 7, 5, 6, 5.
std::vector<uint32> RingVehicles()
{
	std::vector<uint32> v;
	for (uint n = 0; n < _total_news; n++)
		v.push_back(_news_ring[NewsHistoryIndex(n)].data_a);
	return v;
}

TEST_F(NewsTest, DeletingTheShownItemPresentsTheNext)
{
	FillVehicleItems();
	for (int i = 0; i < 2; i++) {
		RunNewsLoop();
		// Closing the window lets the next pass move on, so the third pass presents slot 2.
		if (NewsWindow() != nullptr) CloseWindow(NewsWindow());
	}
	RunNewsLoop();
	ASSERT_EQ(_shown_news_index, 2);
	ASSERT_EQ(ShownItem(), &_news_ring[2]);
	OpenNewsHistory();

	// The string narrows the match to slot 2; vehicle 5's other item, in slot 0, stays. The gap is
	// filled from the older side: slot 1 moves to 2 and slot 0 to 1, while the newest keeps slot
	// 3. The oldest is therefore slot 1, and the window changes to slot 3, the next item.
	DeleteVehicleNews(5, STR_0391_THE_EURO_IS_NOW);
	EXPECT_EQ(_total_news, 3);
	EXPECT_EQ(_oldest_news, 1);
	EXPECT_EQ(_latest_news, 3);
	EXPECT_EQ(_shown_news_index, 3);
	ASSERT_NE(ShownItem(), nullptr);
	EXPECT_EQ(ShownItem()->data_a, 7u);
	EXPECT_EQ(RingVehicles(), (std::vector<uint32>{7, 6, 5}));
	// The open history window's row count must follow a deletion as well.
	EXPECT_EQ(LookupWindow(WCLS_NEWS_HISTORY, 0)->vscroll.count, 3);
}

TEST_F(NewsTest, DeletingTheReplayedOrAnOlderItemKeepsEveryIndexOnItsItem)
{
	FillVehicleItems();
	// One pass more than there are items: the fifth finds nothing new, so the index stays at 3
	// with no window open.
	for (int i = 0; i < 5; i++) {
		RunNewsLoop();
		if (NewsWindow() != nullptr) CloseWindow(NewsWindow());
	}
	ASSERT_EQ(_shown_news_index, 3);

	/* The replayed item goes: its window closes, nothing new is presented. */
	ShowNewsItem(1);
	// Slot 1 holds vehicle 6. Removing it moves vehicle 5's first item from slot 0 to 1, while the
	// shown index, on the newer side, needs no change.
	DeleteVehicleNews(6);
	EXPECT_EQ(NewsWindow(), nullptr);
	EXPECT_EQ(_replayed_news_index, NEWS_NONE);
	EXPECT_EQ(_shown_news_index, 3);
	EXPECT_EQ(RingVehicles(), (std::vector<uint32>{7, 5, 5}));
	EXPECT_EQ(_oldest_news, 1);

	/* An item newer than the replayed one goes: the replayed item and its window move up a slot. */
	ShowNewsItem(1);
	ASSERT_EQ(ShownItem()->string, STR_0104_NEWS);
	// Removes slot 2, so the replayed item moves from slot 1 to 2. Both the replay index and the
	// window's pointer have to move with it, or they would refer to a slot no longer in use.
	DeleteVehicleNews(5, STR_0391_THE_EURO_IS_NOW);
	EXPECT_EQ(_replayed_news_index, 2);
	ASSERT_NE(ShownItem(), nullptr);
	EXPECT_EQ(ShownItem(), &_news_ring[2]);
	EXPECT_EQ(ShownItem()->data_a, 5u);
	EXPECT_EQ(_shown_news_index, 3);
	EXPECT_EQ(RingVehicles(), (std::vector<uint32>{7, 5}));

	/* Every item of a vehicle, then the last one: the ring is empty, and a new item is presented again. */
	DeleteVehicleNews(5);
	EXPECT_EQ(RingVehicles(), (std::vector<uint32>{7}));
	DeleteVehicleNews(7);
	EXPECT_EQ(_total_news, 0);
	EXPECT_EQ(_latest_news, NEWS_NONE);
	// An emptied ring must start over: were the old shown index still to count, this item could be
	// taken for one already presented.
	Add(NEWS_TOPIC_MISC, NEWS_MODE_LARGE, 0, 42);
	RunNewsLoop();
	ASSERT_NE(ShownItem(), nullptr);
	EXPECT_EQ(ShownItem()->data_a, 42u);
}

TEST_F(NewsTest, NewsWindowsRiseToAboveTheStatusBarWithTheirView)
{
	struct Case {
		uint mode;
		int width, height;
		int view_x, view_y, view_w, view_h;
	};
	const Case cases[] = {
	    {NEWS_MODE_LARGE, 430, 170, 2, 58, 426, 110},
	    {NEWS_MODE_MEDIUM, 430, 130, 2, 58, 426, 70},
	    {NEWS_MODE_COMPACT, 280, 87, 3, 17, 274, 47},
	    {NEWS_MODE_CUSTOM, 430, 170, 2, 58, 426, 110},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << "mode " << c.mode);
		CloseAllWindows();
		ClearNewsRing();
		Add(NEWS_TOPIC_MISC, c.mode, NEWSF_WITH_VIEW, world->Tile(20, 20));
		RunNewsLoop();
		GuiWindow *w = NewsWindow();
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(w->width, c.width);
		EXPECT_EQ(w->height, c.height);
		EXPECT_EQ(w->left, (W - c.width) / 2);
		EXPECT_EQ(w->top, H);
		EXPECT_TRUE(w->flags & WNDF_FIXED_VIEW);
		ASSERT_NE(w->viewport, nullptr);
		EXPECT_EQ(w->viewport->width, c.view_w);
		EXPECT_EQ(w->viewport->height, c.view_h);
		EXPECT_EQ(WindowData<NewsWindowData>(w).view.follow_vehicle, 0xFFFF);
		// The resting place leaves 12 pixels below the window, which keeps it clear of the status
		// bar.
		const int target = H - c.height - 12;
		// The window starts just below the screen and climbs 4 pixels a tick. The tallest has 170
		// + 12 = 182 pixels to go: tick 45 reaches H - 180, and tick 46 would overshoot and is
		// held at H - 182. Fifty ticks thus cover the whole climb and some rest, and the view must
		// keep its offset throughout.
		for (int n = 1; n <= 50; n++) {
			SendTickToAllWindows();
			ASSERT_EQ(w->top, std::max(H - 4 * n, target)) << n << " ticks";
			ASSERT_EQ(w->viewport->top - w->top, c.view_y);
			ASSERT_EQ(w->viewport->left - w->left, c.view_x);
		}
	}
}

TEST_F(NewsTest, AVehicleItemsViewFollowsTheVehicle)
{
	ResetVehicles();
	Vehicle *v = ClaimVehicleSlot();
	ASSERT_NE(v, nullptr);
	v->type = VEH_Train;
	v->x_pos = 300;
	v->y_pos = 200;
	Add(NEWS_TOPIC_DISASTER, NEWS_MODE_LARGE, NEWSF_WITH_VIEW | NEWSF_ABOUT_VEHICLE, v->index);
	RunNewsLoop();
	GuiWindow *w = NewsWindow();
	ASSERT_NE(w, nullptr);
	// With the vehicle flag set, the item's first value is read as a vehicle index instead of a
	// tile, and the view is tied to that vehicle.
	EXPECT_EQ(WindowData<NewsWindowData>(w).view.follow_vehicle, v->index);
	v->type = 0;
}

TEST_F(NewsTest, ABodyClickCentresTheMainView)
{
	GuiWindow *main = Stub(0, 0, W, H, WCLS_MAIN_VIEW);
	AssignWindowViewport(main, 0, 0, W, H, world->Tile(0, 0), 0);
	const ViewportWindowData &view = WindowData<ViewportWindowData>(main);
	// Computes the expected scroll target with the viewport's own projection at height 0, so the
	// checks need no fixed screen numbers.
	auto target_of = [&](int x, int y) { return ProjectToViewport(main->viewport, x, y, 0); };

	/* Tile a, then tile b once the view is on a. */
	Add(NEWS_TOPIC_MISC, NEWS_MODE_LARGE, NEWSF_AT_TILE, world->Tile(10, 12), world->Tile(30, 31));
	RunNewsLoop();
	GuiWindow *w = NewsWindow();
	ASSERT_NE(w, nullptr);
	// Reused for the second window further down: both are large and no window tick runs in
	// between, so the point is in the body of either.
	const int x = w->left + 200, y = w->top + 100;
	ClickAt(x, y);
	// The target is the middle of the tile: tile (10, 12) gives world (168, 200).
	EXPECT_EQ(view.scroll_x, target_of(10 * 16 + 8, 12 * 16 + 8).x);
	EXPECT_EQ(view.scroll_y, target_of(10 * 16 + 8, 12 * 16 + 8).y);
	// The same click again. The view already heads for the first tile, so the second one is
	// chosen.
	ClickAt(x, y);
	EXPECT_EQ(view.scroll_x, target_of(30 * 16 + 8, 31 * 16 + 8).x);
	EXPECT_EQ(view.scroll_y, target_of(30 * 16 + 8, 31 * 16 + 8).y);

	/* A vehicle, then the same item once the vehicle is gone. */
	ResetVehicles();
	Vehicle *v = ClaimVehicleSlot();
	ASSERT_NE(v, nullptr);
	v->type = VEH_Train;
	v->x_pos = 40 * 16;
	v->y_pos = 20 * 16;
	Add(NEWS_TOPIC_MISC, NEWS_MODE_LARGE, NEWSF_ABOUT_VEHICLE, v->index);
	CloseWindow(w);
	RunNewsLoop();
	ASSERT_EQ(ShownItem(), &_news_ring[1]);
	ClickAt(x, y);
	// A vehicle is centred on its own position, world (640, 320), without the half tile added for
	// tiles.
	EXPECT_EQ(view.scroll_x, target_of(40 * 16, 20 * 16).x);
	const int32 before_x = view.scroll_x, before_y = view.scroll_y;
	v->type = 0;
	// The window points to this slot, so the change reaches the item on screen. A click must then
	// leave the scroll target alone and the window open.
	_news_ring[1].data_a = 60000; // beyond the pool too
	ClickAt(x, y);
	EXPECT_EQ(view.scroll_x, before_x);
	EXPECT_EQ(view.scroll_y, before_y);
	EXPECT_NE(NewsWindow(), nullptr);
}

TEST_F(NewsTest, SpaceAndTheCloseMarkCloseTheWindowAndTheLoopMovesOn)
{
	Add(NEWS_TOPIC_MISC);
	Add(NEWS_TOPIC_MISC, NEWS_MODE_COMPACT);
	RunNewsLoop();
	ASSERT_NE(NewsWindow(), nullptr);
	// The key code goes in the upper 16 bits and the character in the lower ones.
	DispatchKeyPress(WKC_SPACE << 16 | ' ');
	EXPECT_EQ(NewsWindow(), nullptr);
	RunNewsLoop();
	ASSERT_EQ(ShownItem(), &_news_ring[1]);

	/* The compact window's close button. */
	GuiWindow *w = NewsWindow();
	ClickAt(w->left + 4, w->top + 4);
	EXPECT_EQ(NewsWindow(), nullptr);
	// The close mark also uses up the item's remaining display time.
	EXPECT_EQ(_news_ring[1].display_ticks, 0);
}

TEST_F(NewsTest, TheHistoryListsTheNewestFirstAndShowsAClickedRowAgain)
{
	SetNewsDisplayValue(NEWS_TOPIC_MISC, 0);
	for (uint i = 0; i < 3; i++)
		Add(NEWS_TOPIC_MISC, NEWS_MODE_LARGE, 0, i);
	OpenNewsHistory();
	GuiWindow *h = LookupWindow(WCLS_NEWS_HISTORY, 0);
	ASSERT_NE(h, nullptr);
	EXPECT_EQ(h->left, 10);
	EXPECT_EQ(h->top, 44);
	EXPECT_EQ(h->vscroll.count, 3);
	EXPECT_EQ(h->vscroll.visible, 10);

	struct Case {
		int row;
		uint8 index; ///< NEWS_NONE: nothing happens
	};
	// Rows run from newest to oldest, so row 0 is slot 2 and row 2 is slot 0. Rows 3 and 8 are
	// visible but empty, as the list holds three items.
	for (const Case &c : {Case{0, 2}, Case{2, 0}, Case{1, 1}, Case{3, NEWS_NONE}, Case{8, NEWS_NONE}}) {
		SCOPED_TRACE(::testing::Message() << "row " << c.row);
		// Window and replay index are cleared before each click, so that a result left by the
		// previous row cannot pass for this one.
		CloseWindowByKey(WCLS_NEWS, 0);
		_replayed_news_index = NEWS_NONE;
		// Rows start 19 pixels down and are 12 high; the extra 5 aims inside the row. Row 1 is hit
		// at 19 + 12 + 5 = 36.
		ClickAt(h->left + 100, h->top + 19 + 12 * c.row + 5);
		EXPECT_EQ(_replayed_news_index, c.index);
		EXPECT_EQ(NewsWindow() != nullptr, c.index != NEWS_NONE);
		if (c.index != NEWS_NONE) {
			EXPECT_EQ(ShownItem(), &_news_ring[c.index]);
		}
	}

	/* It follows the ring. */
	Add(NEWS_TOPIC_MISC);
	EXPECT_EQ(h->vscroll.count, 4);

	/* Resized in steps of a row. */
	ResizeWindowBy(h, 0, 24);
	GuiEvent e{};
	e.kind = WEV_RESIZED;
	// The event carries the same 24 pixels, two rows of 12, and the visible rows go from 10 to 12.
	e.dy = 24;
	CallWindowProc(h, &e);
	EXPECT_EQ(h->vscroll.visible, 12);
	EXPECT_EQ(h->min_height, 140 - 72);
	EXPECT_EQ(h->resize_step_y, 12);
}

// Adds helpers for the settings dialog to the news fixture, which also saves and restores the two
// settings the dialog changes.
class NewsSettingsTest : public NewsTest {
  protected:
	GuiWindow *Open()
	{
		OpenNewsSettings();
		GuiWindow *w = LookupWindow(WCLS_SETTINGS_DIALOG, 0);
		// EXPECT and not ASSERT, because a fatal GoogleTest assertion can stand only in a function
		// that returns void.
		EXPECT_NE(w, nullptr);
		return w;
	}
	// Widget bounds are relative to the window, so the window's corner is added to the widget's
	// middle.
	void ClickWidget(GuiWindow *w, uint widget)
	{
		const GuiWidget &wi = w->widgets[widget];
		ClickAt(w->left + (wi.left + wi.right) / 2, w->top + (wi.top + wi.bottom) / 2);
	}
};

TEST_F(NewsSettingsTest, ArrowsStepAndAreDisabledAtTheEnds)
{
	// Topics 0, 1 and 2 get the values 0, 1 and 2, which puts both ends and the middle on view at
	// once.
	_news_display_opt = 0;
	SetNewsDisplayValue(1, 1);
	SetNewsDisplayValue(2, 2);
	GuiWindow *w = Open();
	// Topic k has its down arrow at widget 3 + 2k and its up arrow at 4 + 2k, so topic 2 uses 7
	// and 8. Both lambdas return true when the arrow is disabled.
	auto dec = [&](uint k) { return IsWidgetDisabled(w, 3 + 2 * k); };
	auto inc = [&](uint k) { return IsWidgetDisabled(w, 4 + 2 * k); };
	EXPECT_TRUE(dec(0));
	EXPECT_FALSE(inc(0));
	EXPECT_FALSE(dec(1));
	EXPECT_FALSE(inc(1));
	EXPECT_FALSE(dec(2));
	EXPECT_TRUE(inc(2));

	ClickWidget(w, 4 + 2 * 0);
	EXPECT_EQ(GetNewsDisplayValue(0), 1u);
	ClickWidget(w, 4 + 2 * 0);
	EXPECT_EQ(GetNewsDisplayValue(0), 2u);
	EXPECT_TRUE(inc(0));
	ClickWidget(w, 4 + 2 * 0);
	EXPECT_EQ(GetNewsDisplayValue(0), 2u) << "disabled at full";
	ClickWidget(w, 3 + 2 * 1);
	EXPECT_EQ(GetNewsDisplayValue(1), 0u);
	EXPECT_TRUE(dec(1));
}

TEST_F(NewsSettingsTest, TheValueBoxCyclesAndShowsPressedForAMoment)
{
	_news_display_opt = 0;
	SetNewsDisplayValue(4, 2);
	GuiWindow *w = Open();
	const NewsSettingsData &d = WindowData<NewsSettingsData>(w);
	// The value starts at 2, so the first click wraps to 0 and the fourth wraps again.
	for (uint expected : {0u, 1u, 2u, 0u}) {
		// Rows start at 26 and are 12 high, so topic 4 is hit at 26 + 48 + 5 = 79.
		ClickAt(w->left + 50, w->top + 26 + 12 * 4 + 5);
		EXPECT_EQ(GetNewsDisplayValue(4), expected);
	}
	EXPECT_EQ(GetNewsDisplayValue(3), 0u);
	EXPECT_EQ(d.pressed_rows, 1 << 4) << "row 4 shows pressed";
	// The pressed look, one bit per row, runs out by itself after a few passes of the mouse code.
	Frames(6);
	EXPECT_EQ(d.pressed_rows, 0);
	/* Beside the boxes nothing changes. */
	ClickAt(w->left + 95, w->top + 26 + 12 * 4 + 5 + 200);
	// Level with topic 0 but right of its box. A hit would have raised the value from 0 to 1.
	ClickAt(w->left + 200, w->top + 26 + 5);
	EXPECT_EQ(GetNewsDisplayValue(0), 0u);
}

TEST_F(NewsSettingsTest, TheAllTopicsListSetsEveryTopicAndTheSoundToggles)
{
	GuiWindow *w = Open();
	ClickWidget(w, 24);
	ASSERT_NE(LookupWindow(WCLS_DROP_LIST, 0), nullptr);
	// The choice is delivered as an event made by hand, so the test does not depend on where the
	// list draws its rows.
	GuiEvent e{};
	e.kind = WEV_LIST_CHOSEN;
	e.button = 24;
	e.item = 1;
	CloseWindowByKey(WCLS_DROP_LIST, 0);
	CallWindowProc(w, &e);
	// The value 1 in ten two-bit fields. It is neither the lowest nor the highest, so no arrow may
	// be disabled.
	EXPECT_EQ(_news_display_opt, 0x55555u);
	for (uint k = 0; k < NEWS_TOPIC_COUNT; k++) {
		EXPECT_FALSE(IsWidgetDisabled(w, 3 + 2 * k));
		EXPECT_FALSE(IsWidgetDisabled(w, 4 + 2 * k));
	}
	EXPECT_EQ(WindowData<NewsSettingsData>(w).all_value, 1);

	ASSERT_FALSE(_news_ticker_sound);
	ClickWidget(w, 25);
	EXPECT_TRUE(_news_ticker_sound);
	EXPECT_TRUE(IsWidgetLowered(w, 25));
	ClickWidget(w, 25);
	EXPECT_FALSE(_news_ticker_sound);
	EXPECT_FALSE(IsWidgetLowered(w, 25));
}

} // namespace
