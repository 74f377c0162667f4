// SPDX-License-Identifier: GPL-3.0-or-later
// The worked example's three runs as the window shows them: trapezoid b = 10, m = 2, Q = 500,
// n = 0.013, S0 = 0.001, channel length 500, English units. Each row is its seven cells joined by
// single blanks.
#pragma once

#include <string>
#include <vector>

#include "form/commands.h"
#include "form/mainview.h"

namespace corvane::testdata {

// Types the worked example into the view's boxes, the control depth as given (empty: critical),
// after choosing the trapezoid; computes nothing.
inline void TypeWorkedExample(MainView& view, const char* control = "") {
  SelectChannelType(view, ChannelType::Trapezoidal);
  const char* texts[] = {"500", "500", "10", "0.013", "0.001", control, "2"};
  for (int i = 0; i < 7; ++i) view.setBoxText(kAllBoxes[i], texts[i]);
}

inline const std::vector<std::string> kWorkedRowsControlEmpty = {
    "0.00 3.38 4.59 56.75 8.81 23.54 219.92",
    "1.07 3.43 4.59 57.78 8.65 23.71 219.98",
    "4.52 3.47 4.59 58.82 8.50 23.89 220.15",
    "10.74 3.52 4.60 59.87 8.35 24.06 220.43",
    "20.24 3.56 4.60 60.93 8.21 24.24 220.83",
    "33.66 3.60 4.61 62.00 8.07 24.41 221.33",
    "51.85 3.65 4.62 63.07 7.93 24.59 221.94",
    "75.98 3.69 4.63 64.15 7.79 24.76 222.65",
    "107.64 3.73 4.65 65.24 7.66 24.94 223.46",
    "149.19 3.78 4.66 66.33 7.54 25.11 224.38",
    "204.28 3.82 4.68 67.43 7.41 25.29 225.39",
    "278.99 3.87 4.69 68.55 7.29 25.46 226.50",
    "384.70 3.91 4.71 69.66 7.18 25.64 227.71",
    "500.00 3.94 4.72 70.46 7.10 25.76 228.62",
};

inline const std::vector<std::string> kWorkedRowsControl5 = {
    "0.00 5.00 5.39 100.00 5.00 30.00 285.97",
    "86.11 4.94 5.34 98.10 5.10 29.75 281.17",
    "174.54 4.87 5.29 96.21 5.20 29.49 276.53",
    "265.71 4.81 5.25 94.34 5.30 29.24 272.06",
    "360.10 4.75 5.20 92.48 5.41 28.98 267.76",
    "458.36 4.68 5.15 90.64 5.52 28.73 263.62",
    "500.00 4.66 5.14 89.91 5.56 28.62 262.00",
};

inline const std::vector<std::string> kWorkedRowsControl2 = {
    "0.00 2.00 6.95 28.00 17.86 18.00 302.62",
    "36.57 2.09 6.50 29.68 16.85 18.37 289.60",
    "72.81 2.18 6.12 31.39 15.93 18.74 278.15",
    "108.59 2.28 5.81 33.14 15.09 19.11 268.09",
    "143.76 2.37 5.55 34.92 14.32 19.48 259.29",
    "178.16 2.46 5.34 36.73 13.61 19.85 251.61",
    "211.58 2.55 5.16 38.58 12.96 20.21 244.96",
    "243.79 2.65 5.02 40.46 12.36 20.58 239.24",
    "274.53 2.74 4.90 42.38 11.80 20.95 234.38",
    "303.44 2.83 4.81 44.33 11.28 21.32 230.32",
    "330.14 2.92 4.73 46.31 10.80 21.69 227.00",
    "354.11 3.02 4.68 48.33 10.35 22.06 224.36",
    "374.71 3.11 4.64 50.38 9.92 22.43 222.37",
    "391.09 3.20 4.61 52.47 9.53 22.80 220.99",
    "402.13 3.29 4.59 54.59 9.16 23.17 220.18",
    "406.27 3.38 4.59 56.75 8.81 23.54 219.92",
};

}  // namespace corvane::testdata
