#pragma once

// The workflow library with its watched-folder rules. Filled in with the workflow engine.
class Workshop {};
