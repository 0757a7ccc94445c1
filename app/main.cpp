#include "app.h"

int main() {
    open_display();
    return ipn();
}
