// SPDX-License-Identifier: GPL-3.0-or-later
// The four profile drivers: critical and normal depth, control, Simpson stepping of the surface.
#pragma once

#include "engine/records.h"

namespace corvane {

// Each driver computes one whole run into a result record; ShowProfileResult (display.h) puts it
// into the window. controlDepth is written back when it is 0 (replaced by the critical depth).
ProfileResult TrapProfile(UnitSystem units, float length, float b, float n, float S0, float Q,
                          float& controlDepth, float m);
ProfileResult CircProfile(UnitSystem units, float length, float D, float n, float S0, float Q,
                          float& controlDepth);
ProfileResult UProfile(UnitSystem units, float length, float D, float n, float S0, float Q,
                       float& controlDepth);
ProfileResult ElongProfile(UnitSystem units, float length, float D, float n, float S0, float Q,
                           float& controlDepth, double h);

// The first stage of a run alone, for the problem's channel type and discharge: the critical and
// normal depth labels exactly as the driver sets them, and the failure a run would stop with
// there. No control, no rows. Length and control depth are not read.
ProfileResult ChannelDepths(const ChannelProblem& problem);

}  // namespace corvane
