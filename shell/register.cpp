void game_register_placeholder() {}
