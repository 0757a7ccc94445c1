#include "app.h"
#include "display.h"
#include "teach.h"

int main() {
    open_display();
    teach_open();
    active_display = teaching(active_display);
    return ipn();
}
