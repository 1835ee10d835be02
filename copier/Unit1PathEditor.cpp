// The main window's command that opens the destination editor.
#include "Unit1.h"
#include "Unit3.h"

void TForm1::N6Click() {
  // A ".path" that cannot be read raises here, and the editor is not shown.
  FillPathEditor();
  Form3->Show();
}
