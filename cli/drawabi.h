// SPDX-License-Identifier: GPL-3.0-or-later
/* Between corvane-cli and its drawing module, which alone links Qt: plain C, so that the
   program needs none of Qt's libraries unless a drawn format is asked for. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever a structure below changes. */
#define CORVANE_DRAW_ABI 1
#define CORVANE_DRAW_SYMBOL "corvane_draw"

typedef struct {
  const char* data;
  size_t size;
} CorvaneText;

/* What the main window shows, as its texts. */
typedef struct {
  int english;     /* 1 English units, 0 SI */
  int channelType; /* 0 none, else the index in the Channel Type menu (1 trapezoidal ... 4 elongated) */
  CorvaneText title, diamWidthCaption, sideCaption;
  int sideRowVisible;
  CorvaneText boxes[7];     /* in the order of the window's boxes */
  CorvaneText labels[5];    /* the result labels, in their order */
  int rows;                 /* grid rows given, the heading row 0 included */
  const CorvaneText* cells; /* rows x 7, row by row */
} CorvaneView;

typedef struct {
  void* context;
  /* A message box the drawing showed; its line breaks are carriage returns. */
  void (*message)(void* context, int exclamation, CorvaneText title, CorvaneText text);
  /* The drawing's bytes, once, when it was made. */
  void (*bytes)(void* context, CorvaneText bytes);
} CorvaneDrawSink;

/* Draws the view in the named format. Returns 0 when drawn, 1 when not (the messages say why),
   2 for a format the module does not draw or another ABI. */
typedef int (*CorvaneDrawFunction)(int abi, const char* format, const CorvaneView* view,
                                   const CorvaneDrawSink* sink);

#ifdef __cplusplus
}
#endif
