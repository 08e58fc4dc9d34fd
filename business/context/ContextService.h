#pragma once

class IContextService;

// The platform's context of the signed-in user (users, sessions, rooms).
// Its objects belong to the window thread; other threads read copies.
IContextService *contextService();
