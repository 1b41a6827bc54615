/** @file company_gui.h The company windows: company, face, colour schemes, finances, the offer to buy a company, the
 * end-of-game chart and the high scores. */
#ifndef GUI_COMPANY_GUI_H
#define GUI_COMPANY_GUI_H

#include "core/stdafx.h"

/** How many of the company's four quarter shares the owner holds (255: how many are unsold). */
uint CountCompanySharesHeldBy(uint8 company, uint8 owner);

/** The company window (raised when open); nothing for a company above 7. */
void OpenCompanyWindow(uint8 company);
/** The finances window of a company in its large or small form, pinned when asked; nothing above 7. */
void OpenAccountsWindowSized(uint8 company, bool small, bool pinned);
void OpenAccountsWindow(uint8 company);
/** The offer to buy a company that is up for sale. */
void OpenCompanyTakeoverWindow(uint8 company);
/** The end-of-game chart: pauses the game and enters the local company in the high scores. */
void OpenFinalScoreWindow();
/** The high-score table of a difficulty level with one rank highlighted (255 none); pauses the game. */
void OpenTopScoresWindow(uint8 level, uint8 rank);

#endif /* GUI_COMPANY_GUI_H */
