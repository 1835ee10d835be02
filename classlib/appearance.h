#pragma once
// How a window looks beyond its layout: the buttons of a form's title bar, a control's type
// size and weight, a button's small picture.
#include "buttons.h"
#include "control.h"
#include "form.h"

// Which title-bar buttons a form has; without the system menu it has no close box, and no
// title-bar button at all.
void SetBorderIcons(TForm& form, bool systemMenu, bool minimize, bool maximize);
// The control's text in the program's font at PointSize points, bold or not.
void SetFontSize(TControl& control, int pointSize, bool bold);
// The button shows the shell's small folder picture in place of its caption, on a flat face.
void SetFolderPicture(TButton& button);
