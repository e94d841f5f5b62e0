#pragma once

// The drag shelf's model. Filled in with the drag shelf.
class ShelfKit {};
