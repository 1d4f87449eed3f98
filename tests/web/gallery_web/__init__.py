"""The web page's sessions in a real browser, one module a session, and
what they share (page.py, phone.py); run_web.py runs them in one browser."""
