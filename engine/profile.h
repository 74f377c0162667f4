// SPDX-License-Identifier: GPL-3.0-or-later
// The four profile drivers: critical and normal depth, control, Simpson stepping of the surface.
#pragma once

#include <string>

#include "engine/computedprofile.h"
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

// The driver of the problem's channel type (trapezoidal when none is set); problem.controlDepth
// is written back as by the drivers.
ProfileResult ChannelProfile(ChannelProblem& problem);

// A run's values as the profile the grid will show; its texts (boxes, title, labels) are the
// view's to fill. problem is the run's, with the control depth it used.
ComputedProfile ProfileOfRun(const ChannelProblem& problem, const ProfileResult& run);

// The first stage of a run alone, for the problem's channel type and discharge: the critical and
// normal depth labels exactly as the driver sets them, and the failure a run would stop with
// there. No control, no rows. Length and control depth are not read.
ProfileResult ChannelDepths(const ChannelProblem& problem);

// The caption of depth label i (normal depth, normal area, critical depth, critical area) as the
// window shows it: "0.00", "----" without a normal depth, "" when the run did not get that far.
std::string DepthLabelText(const ProfileResult& result, int i);

}  // namespace corvane
