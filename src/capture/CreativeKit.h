#pragma once

// The screenshot studio's model. Filled in with the screenshot studio.
class CreativeKit {};
