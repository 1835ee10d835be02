#include "opendialog.h"

#include "dialogs.h"
#include "form.h"

bool TOpenDialog::Execute() { return ChooseOpenFile(owner_.Handle(), FileName); }
