// The demo pages' side of the client bridge. A page talks to the client
// through window.cpp.JS_COMMUNICATION with one JSON text {type, params}; the
// client calls back into window.jsBundle.
(function () {
    'use strict';
    var kx = window.kx = {};

    kx.send = function (type, params) {
        if (window.cpp && typeof window.cpp.JS_COMMUNICATION === 'function')
            window.cpp.JS_COMMUNICATION(JSON.stringify({type: type, params: params || {}}));
    };

    // The page reports that it is ready: the client then runs the scripts
    // it held back and takes its loading cover away.
    kx.loaded = function () {
        kx.send('removeloading');
    };

    // The parameters of the address: the query, and in a routed page the
    // query after the route in the fragment.
    kx.query = function () {
        var values = {};
        var parts = [location.search.replace(/^\?/, '')];
        var hashQuery = location.hash.indexOf('?');
        if (hashQuery >= 0)
            parts.push(location.hash.slice(hashQuery + 1));
        parts.join('&').split('&').forEach(function (pair) {
            if (!pair)
                return;
            var cut = pair.indexOf('=');
            var key = cut < 0 ? pair : pair.slice(0, cut);
            var value = cut < 0 ? '' : pair.slice(cut + 1);
            try {
                values[decodeURIComponent(key)] = decodeURIComponent(value.replace(/\+/g, ' '));
            } catch (e) {
                values[key] = value;
            }
        });
        return values;
    };

    // The route of a page addressed as "page.html#/route?query".
    kx.route = function () {
        return location.hash.replace(/^#/, '').split('?')[0];
    };

    kx.element = function (tag, className, text) {
        var node = document.createElement(tag);
        if (className)
            node.className = className;
        if (text !== undefined)
            node.textContent = text;
        return node;
    };

    kx.parse = function (text) {
        try {
            return typeof text === 'string' ? JSON.parse(text) : (text || {});
        } catch (e) {
            return {};
        }
    };

    kx.time = function (date) {
        function two(n) { return (n < 10 ? '0' : '') + n; }
        return date.getFullYear() + '-' + two(date.getMonth() + 1) + '-' + two(date.getDate()) + ' '
            + two(date.getHours()) + ':' + two(date.getMinutes());
    };

    var bundle = window.jsBundle = window.jsBundle || {};
    bundle.notifyOpenFileState = function (state) {
        var status = document.getElementById('status');
        if (status)
            status.textContent = '文件状态：' + state;
    };
})();
