/** @file scenario_gui.h The whole-game runner's GUI directives: pointer and key input, screenshots, the window list. */
#ifndef CORE_SCENARIO_GUI_H
#define CORE_SCENARIO_GUI_H

#include "core/stdafx.h"

#include <string>

/** What ParseGuiDirective found. */
enum GuiParseResult : int {
	GUI_NOT_A_DIRECTIVE = -2, ///< the line is a console line
	GUI_BAD_DIRECTIVE = -1,   ///< a GUI directive that cannot be run; the error says why
};

/**
 * Reads one script line's text as a GUI directive to run before \p frame.
 * @return Its number for ExecuteGuiDirective, or a GuiParseResult.
 */
int ParseGuiDirective(const char *text, uint32 frame, std::string *error);
/** After the whole script was read: false (with the line's error) when gestures holding a button overlap. */
bool CheckGuiGestures(std::string *error, uint *line_no);
/** Remembers the script line number of the directive last parsed, for CheckGuiGestures. */
void SetGuiDirectiveLine(int id, uint line_no);

/** The later steps of gestures in progress that are due before \p frame; call before the frame's script lines. */
void RunGuiGestureSteps(uint32 frame);
/** Runs a directive before its frame. */
void ExecuteGuiDirective(int id, uint32 frame);

#endif /* CORE_SCENARIO_GUI_H */
