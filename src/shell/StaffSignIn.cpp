#include "shell/TForm1.h"

#include "ui/AppContext.h"

void TForm1::Button39Click()
{
    ApplyAccessLevel(context().state.accessLevel);
}
