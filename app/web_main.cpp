// The program in a web page: no command line and no files; the page gives
// the lines, or has them typed, and shows the screens.
#include "app.h"

int main() {
    open_display();
    return ipn();
}
