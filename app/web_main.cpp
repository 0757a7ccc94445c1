// The program in a web page: no command line and no files; the page gives
// the lines, or has them typed, and shows the screens with the teaching
// panel beside them.
#include "app/app.h"
#include "app/teach.h"
#include "console/model/display.h"

int main() {
    open_display();
    teach_open(panel_keys::page);
    int status = ipn();
    // The page goes on showing the last screen and panel. In the browser
    // main returns without running what was registered for exit: closing
    // the display here is what tells the page that the screen is final.
    teach_ended();
    active_display->close();
    return status;
}
