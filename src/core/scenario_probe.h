/** @file scenario_probe.h The whole-game runner's probe window directives `place` and `query` (corvane-scenario only). */
#ifndef CORE_SCENARIO_PROBE_H
#define CORE_SCENARIO_PROBE_H

/** Null when "name args" is a valid probe directive, else what is wrong with it. */
const char *CheckProbeDirective(const char *name, const char *args);
/** Runs a probe directive that CheckProbeDirective accepted. */
void RunProbeDirective(const char *name, const char *args);

#endif /* CORE_SCENARIO_PROBE_H */
