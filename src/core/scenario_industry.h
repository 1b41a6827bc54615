/** @file scenario_industry.h The whole-game runner's industry directives (corvane-scenario only). */
#ifndef CORE_SCENARIO_INDUSTRY_H
#define CORE_SCENARIO_INDUSTRY_H

/** Adds the industry directives to the console. */
void RegisterIndustryDirectives();

#endif /* CORE_SCENARIO_INDUSTRY_H */
